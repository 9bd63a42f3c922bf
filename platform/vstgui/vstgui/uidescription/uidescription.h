#pragma once
// UIDescription: a .uidesc file (XML, root <vstgui-ui-description>) with its bitmaps, fonts,
// colours, control tags and view templates, and the builder that turns a template into a view
// tree for a controller.
//
// A description that cannot be read or built gives no view and an error that says why
// (getLastError, getLastErrorMessage); nothing in a bad file crashes or half-builds an editor.

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/ccolor.h"
#include "vstgui/lib/cfont.h"
#include "vstgui/uidescription/detail/uinode.h"
#include "vstgui/uidescription/iuidescription.h"
#include "vstgui/uidescription/uiviewfactory.h"
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class UIDescription : public IUIDescription
{
public:
    enum class Error
    {
        None,
        NotParsed,        ///< parse() has not succeeded (yet)
        FileNotReadable,  ///< the file is missing or cannot be read
        XMLSyntax,        ///< not well-formed XML (truncated, bad characters, ...), or over a size limit
        BadStructure,     ///< wrong root element, an element in the wrong place, a missing name
        BadColor,         ///< a colour definition or colour literal that does not parse
        BadFont,          ///< a font definition that does not parse
        BadControlTag,    ///< a control-tag definition or a view's control-tag that resolves to no tag
        BadGeometry,      ///< an origin or size that is no point, not finite, negative or too large
        UnknownTemplate,  ///< createView was asked for a template the description does not hold
        UnknownViewClass, ///< a view's "class" names no registered view creator
        ViewNotCreated,   ///< the creator or the controller made no view, or a view that holds no children got some
    };

    /// Template attributes the editor reads besides "size".
    static constexpr const char* kTemplateAttributeMinSize = "minSize";
    static constexpr const char* kTemplateAttributeMaxSize = "maxSize";
    /// No origin or size may go beyond this many pixels in any direction.
    static constexpr double kMaxCoordinate = 32768.;

    /// A description read from a file (relative names are found in the resource base path).
    explicit UIDescription (const CResourceDescription& xmlFile);
    /// An empty description; give it its text with parseText.
    UIDescription ();
    ~UIDescription () noexcept override;

    /// [UI thread] Reads and checks the file. False with the error set when it is not usable;
    /// then the description holds nothing.
    bool parse ();
    /// [UI thread] Reads and checks a description held in memory.
    bool parseText (const std::string& xmlText);
    bool isParsed () const { return parsed; }

    Error getLastError () const { return lastError; }
    const std::string& getLastErrorMessage () const { return lastErrorMessage; }

    /// [UI thread] Builds the view tree of the template; the caller owns the returned view. The
    /// controller (may be nullptr) makes custom views and sub-controllers, verifies every view in
    /// its scope and listens to tagged controls. nullptr (and the error set) when the template is
    /// unknown or any of its views cannot be built.
    CView* createView (UTF8StringPtr templateName, IController* controller);
    /// The attributes of a template element ("size", "minSize", "maxSize", ...), or nullptr.
    const UIAttributes* getViewAttributes (UTF8StringPtr templateName) const;
    /// The template's "size"; false when there is no such template.
    bool getTemplateSize (UTF8StringPtr templateName, CPoint& size) const;
    void collectTemplateViewNames (std::list<const std::string*>& names) const;

    /// The controller asked outside a createView call (by getController and getControlListener).
    void setController (IController* controller) { defaultController = controller; }
    const UIViewFactory& getViewFactory () const { return factory; }

    // IUIDescription
    CBitmap* getBitmap (UTF8StringPtr name) const override;
    CFontRef getFont (UTF8StringPtr name) const override;
    bool getColor (UTF8StringPtr name, CColor& color) const override;
    int32_t getTagForName (UTF8StringPtr name) const override;
    IControlListener* getControlListener (UTF8StringPtr name) const override;
    IController* getController () const override;
    UTF8StringPtr lookupColorName (const CColor& color) const override;
    UTF8StringPtr lookupFontName (const CFontRef font) const override;
    UTF8StringPtr lookupBitmapName (const CBitmap* bitmap) const override;
    UTF8StringPtr lookupControlTagName (const int32_t tag) const override;

private:
    struct NamedBitmap
    {
        std::string name;
        std::string path;
        mutable SharedPointer<CBitmap> bitmap; ///< loaded on first use
    };
    struct NamedFont
    {
        std::string name;
        SharedPointer<CFontDesc> font;
    };
    struct NamedColor
    {
        std::string name;
        CColor color;
    };
    struct NamedTag
    {
        std::string name;
        int32_t tag;
    };

    bool fail (Error error, const std::string& message);
    bool readDocument (const detail::UINode& root);
    bool readBitmaps (const detail::UINode& section);
    bool readFonts (const detail::UINode& section);
    bool readColors (const detail::UINode& section);
    bool readControlTags (const detail::UINode& section);
    bool readTemplate (std::unique_ptr<detail::UINode> node);
    bool checkViewNode (const detail::UINode& node, bool isTemplate);
    void clear ();

    CView* buildView (const detail::UINode& node);
    CView* makeView (const detail::UINode& node, const UIAttributes& attributes);
    bool checkControlTag (const detail::UINode& node, const UIAttributes& attributes);
    IController* currentController () const;

    CResourceDescription file;
    UIViewFactory factory;
    std::vector<NamedBitmap> bitmaps;
    std::vector<NamedFont> fonts;
    std::vector<NamedColor> colors;
    std::vector<NamedTag> tags;
    std::vector<std::unique_ptr<detail::UINode>> templates;
    IController* defaultController {nullptr};
    std::vector<IController*> controllerStack; ///< while building: the controller of each open scope
    Error lastError {Error::NotParsed};
    std::string lastErrorMessage {"not parsed"};
    bool parsed {false};
};

} // namespace VSTGUI
