#pragma once
// IViewCreator: makes one class of view for a UI description ("class" attribute = view name),
// applies that class's own attributes and describes them (names, types, current values as text).
// The view factory walks from a creator to the creator of its base view, so each creator handles
// only what its class adds.

#include "vstgui/lib/vstguifwd.h"
#include <list>
#include <string>

namespace VSTGUI {

class UIAttributes;
class IUIDescription;

class IViewCreator
{
public:
    enum AttrType
    {
        kUnknownType,
        kBooleanType,
        kIntegerType,
        kFloatType,
        kStringType,
        kColorType,
        kFontType,
        kBitmapType,
        kPointType,
        kRectType,
        kTagType,
        kListType,
        kGradientType
    };

    using StringList = std::list<std::string>;
    using ConstStringPtrList = std::list<const std::string*>;

    virtual ~IViewCreator () noexcept = default;

    /// The name a description's "class" attribute uses for this creator's views.
    virtual IdStringPtr getViewName () const = 0;
    /// The creator that handles the attributes of the base class, or nullptr.
    virtual IdStringPtr getBaseViewName () const = 0;
    /// [UI thread] A new view (the caller owns its reference), or nullptr.
    virtual CView* create (const UIAttributes& attributes, const IUIDescription* description) const = 0;
    /// [UI thread] Applies this class's attributes; false when view is not of this class.
    virtual bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const = 0;
    /// Appends this class's attribute names.
    virtual bool getAttributeNames (StringList& attributeNames) const = 0;
    virtual AttrType getAttributeType (const std::string& attributeName) const = 0;
    /// [UI thread] The attribute's current value of view as description text.
    virtual bool getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                                    const IUIDescription* description) const = 0;
    /// The texts a kListType attribute accepts.
    virtual bool getPossibleListValues (const std::string& attributeName, ConstStringPtrList& values) const = 0;
    virtual bool getAttributeValueRange (const std::string& attributeName, double& minValue,
                                         double& maxValue) const = 0;
    virtual UTF8StringPtr getDisplayName () const = 0;
};

/// Defaults: apply and getAttributeNames answer true, every type is unknown, the other queries
/// answer false, the display name is the view name.
class ViewCreatorAdapter : public IViewCreator
{
public:
    IdStringPtr getBaseViewName () const override { return nullptr; }
    bool apply (CView*, const UIAttributes&, const IUIDescription*) const override { return true; }
    bool getAttributeNames (StringList&) const override { return true; }
    AttrType getAttributeType (const std::string&) const override { return kUnknownType; }
    bool getAttributeValue (CView*, const std::string&, std::string&, const IUIDescription*) const override
    {
        return false;
    }
    bool getPossibleListValues (const std::string&, ConstStringPtrList&) const override { return false; }
    bool getAttributeValueRange (const std::string&, double&, double&) const override { return false; }
    UTF8StringPtr getDisplayName () const override { return getViewName (); }
};

} // namespace VSTGUI
