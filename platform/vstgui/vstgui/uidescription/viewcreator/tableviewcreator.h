#pragma once
// A view creator described by a table: one row per attribute with its type, how the text is put
// into the view, and how the view's value is read back as text. The standard creators are all
// made this way; a row is applied only when its attribute is present, and a text that does not
// parse leaves the view as it was.

#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cview.h"
#include "vstgui/uidescription/iuidescription.h"
#include "vstgui/uidescription/iviewcreator.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewcreator.h"
#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {
namespace UIViewCreator {

template <typename ViewT>
struct AttributeRow
{
    std::string name;
    IViewCreator::AttrType type;
    /// Puts the attribute's text into the view (nothing when it does not parse).
    std::function<void (ViewT&, const std::string&, const IUIDescription*)> apply;
    /// The view's value as text; false when it has none to give.
    std::function<bool (ViewT&, std::string&, const IUIDescription*)> read;
};

template <typename ViewT>
class TableViewCreator : public ViewCreatorAdapter
{
public:
    using MakeView = CView* (*) ();

    /// name and baseName must be string literals: the factory may ask for them during static
    /// initialisation. rows must outlive the creator.
    TableViewCreator (const char* name, const char* baseName, MakeView make,
                      const std::vector<AttributeRow<ViewT>>& rows)
    : name (name), baseName (baseName), make (make), rows (rows)
    {
    }

    IdStringPtr getViewName () const override { return name; }
    IdStringPtr getBaseViewName () const override { return baseName; }
    CView* create (const UIAttributes&, const IUIDescription*) const override { return make ? make () : nullptr; }

    bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
    {
        auto* typed = dynamic_cast<ViewT*> (view);
        if (!typed)
            return false;
        for (const auto& row : rows)
            if (const auto* text = attributes.getAttributeValue (row.name))
                row.apply (*typed, *text, description);
        return true;
    }

    bool getAttributeNames (StringList& attributeNames) const override
    {
        for (const auto& row : rows)
            attributeNames.push_back (row.name);
        return true;
    }

    AttrType getAttributeType (const std::string& attributeName) const override
    {
        const auto* row = find (attributeName);
        return row ? row->type : kUnknownType;
    }

    bool getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                            const IUIDescription* description) const override
    {
        auto* typed = dynamic_cast<ViewT*> (view);
        const auto* row = find (attributeName);
        if (!typed || !row || !row->read)
            return false;
        std::string text;
        if (!row->read (*typed, text, description))
            return false;
        stringValue = std::move (text);
        return true;
    }

private:
    const AttributeRow<ViewT>* find (const std::string& attributeName) const
    {
        for (const auto& row : rows)
            if (row.name == attributeName)
                return &row;
        return nullptr;
    }

    const char* name;
    const char* baseName;
    MakeView make;
    const std::vector<AttributeRow<ViewT>>& rows;
};

//------------------------------------------------------------------------------------------------
// Rows for the common attribute types.

/// A row for a value that needs no description to parse or print.
template <typename ViewT, typename T>
AttributeRow<ViewT> typedRow (const std::string& name, IViewCreator::AttrType type,
                              bool (*parse) (const std::string&, T&), std::function<std::string (const T&)> print,
                              std::function<void (ViewT&, T)> set, std::function<T (const ViewT&)> get)
{
    return {name, type,
            [parse, set] (ViewT& v, const std::string& text, const IUIDescription*) {
                T value {};
                if (parse (text, value))
                    set (v, value);
            },
            [print, get] (ViewT& v, std::string& text, const IUIDescription*) {
                text = print (get (v));
                return true;
            }};
}

template <typename ViewT>
AttributeRow<ViewT> boolRow (const std::string& name, std::function<void (ViewT&, bool)> set,
                             std::function<bool (const ViewT&)> get)
{
    return typedRow<ViewT, bool> (name, IViewCreator::kBooleanType, UIAttributes::stringToBool,
                                  UIAttributes::boolToString, set, get);
}

/// A style bit of a view with setStyle/getStyle: "true" sets it, "false" clears it.
template <typename ViewT>
AttributeRow<ViewT> styleBitRow (const std::string& name, int32_t bit)
{
    return boolRow<ViewT> (
        name, [bit] (ViewT& v, bool on) { v.setStyle (on ? (v.getStyle () | bit) : (v.getStyle () & ~bit)); },
        [bit] (const ViewT& v) { return (v.getStyle () & bit) != 0; });
}

/// A number, read back at the given precision.
template <typename ViewT>
AttributeRow<ViewT> floatRow (const std::string& name, std::function<void (ViewT&, double)> set,
                              std::function<double (const ViewT&)> get, uint32_t precision = 6)
{
    return typedRow<ViewT, double> (
        name, IViewCreator::kFloatType, UIAttributes::stringToDouble,
        [precision] (const double& d) { return UIAttributes::doubleToString (d, precision); }, set, get);
}

template <typename ViewT>
AttributeRow<ViewT> integerRow (const std::string& name, std::function<void (ViewT&, int32_t)> set,
                                std::function<int32_t (const ViewT&)> get)
{
    return typedRow<ViewT, int32_t> (
        name, IViewCreator::kIntegerType, UIAttributes::stringToInteger,
        [] (const int32_t& i) { return std::to_string (i); }, set, get);
}

template <typename ViewT>
AttributeRow<ViewT> pointRow (const std::string& name, std::function<void (ViewT&, CPoint)> set,
                              std::function<CPoint (const ViewT&)> get)
{
    return typedRow<ViewT, CPoint> (name, IViewCreator::kPointType, UIAttributes::stringToPoint,
                                    UIAttributes::pointToString, set, get);
}

template <typename ViewT>
AttributeRow<ViewT> colorRow (const std::string& name, std::function<void (ViewT&, const CColor&)> set,
                              std::function<CColor (const ViewT&)> get)
{
    return {name, IViewCreator::kColorType,
            [set] (ViewT& v, const std::string& text, const IUIDescription* desc) {
                CColor color;
                if (stringToColor (&text, color, desc))
                    set (v, color);
            },
            [get] (ViewT& v, std::string& text, const IUIDescription* desc) {
                return colorToString (get (v), text, desc);
            }};
}

template <typename ViewT>
AttributeRow<ViewT> stringRow (const std::string& name, std::function<void (ViewT&, const std::string&)> set,
                               std::function<std::string (const ViewT&)> get)
{
    return {name, IViewCreator::kStringType,
            [set] (ViewT& v, const std::string& text, const IUIDescription*) { set (v, text); },
            [get] (ViewT& v, std::string& text, const IUIDescription*) {
                text = get (v);
                return true;
            }};
}

/// A font named by the description.
template <typename ViewT>
AttributeRow<ViewT> fontRow (const std::string& name, std::function<void (ViewT&, CFontRef)> set,
                             std::function<CFontRef (const ViewT&)> get)
{
    return {name, IViewCreator::kFontType,
            [set] (ViewT& v, const std::string& text, const IUIDescription* desc) {
                if (CFontRef font = desc ? desc->getFont (text.c_str ()) : nullptr)
                    set (v, font);
            },
            [get] (ViewT& v, std::string& text, const IUIDescription* desc) {
                return fontToString (get (v), text, desc);
            }};
}

} // namespace UIViewCreator
} // namespace VSTGUI
