/*
 * Loads a UI description (an XML file or text) into named bitmaps, fonts, colours, control tags
 * and view templates, and builds view trees from those templates on request. parse and parseText
 * clear the old content, parse the XML, read each known section and check every template's views
 * before storing it. Only a fully successful read sets parsed, which createView requires.
 * createView walks a template recursively. A stack of controllers lets them create custom views,
 * sub-controllers and tags and verify each view, and each sub-controller is handed to the view it
 * belongs to. Every failure goes through fail, which records an error kind and message.
 */
#include "vstgui/uidescription/uidescription.h"
#include "vstgui/lib/cview.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/detail/parsecolor.h"
#include "vstgui/uidescription/detail/subcontrollerowner.h"
#include "vstgui/uidescription/icontroller.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace VSTGUI {

const IdStringPtr IUIDescription::kCustomViewName = "custom-view-name";

namespace {

// Every description knows these names besides its own (its own come first when looking up a
// name for a value).
struct BuiltinColor
{
    const char* name;
    CColor color;
};
// getColor and lookupColorName search this table after the description's own colours, so a
// description colour with the same name or value wins.
constexpr BuiltinColor kBuiltinColors[] = {
    {"~ BlackCColor", kBlackCColor},   {"~ WhiteCColor", kWhiteCColor},     {"~ GreyCColor", kGreyCColor},
    {"~ RedCColor", kRedCColor},       {"~ GreenCColor", kGreenCColor},     {"~ BlueCColor", kBlueCColor},
    {"~ YellowCColor", kYellowCColor}, {"~ CyanCColor", kCyanCColor},       {"~ MagentaCColor", kMagentaCColor},
    {"~ TransparentCColor", kTransparentCColor},
};

struct BuiltinFont
{
    const char* name;
    const CFontRef* font;
};
// Holds pointers to the global font references, which are read at lookup time.
const BuiltinFont kBuiltinFonts[] = {
    {"~ SystemFont", &kSystemFont},
    {"~ NormalFontVeryBig", &kNormalFontVeryBig},
    {"~ NormalFontBig", &kNormalFontBig},
    {"~ NormalFont", &kNormalFont},
    {"~ NormalFontSmall", &kNormalFontSmall},
    {"~ NormalFontSmaller", &kNormalFontSmaller},
    {"~ NormalFontVerySmall", &kNormalFontVerySmall},
    {"~ SymbolFont", &kSymbolFont},
};

// Upper bound for a font's size attribute in readFonts.
constexpr double kMaxFontSize = 1000.;

// Suffix naming the source line of a node for error messages.
std::string at (const detail::UINode& node) { return " (line " + std::to_string (node.line) + ")"; }

std::string quoted (const std::string& text) { return "'" + text + "'"; }

// Treats an attribute with empty text like an absent one.
const std::string* nonEmpty (const UIAttributes& attributes, const char* name)
{
    const auto* value = attributes.getAttributeValue (name);
    return (value && !value->empty ()) ? value : nullptr;
}

/// A decimal int32, or a four-character code in single quotes ('abcd').
bool parseTagValue (const std::string& text, int32_t& tag)
{
    // Text of exactly six characters with quotes at both ends, such as "'abcd'", packs its four
    // inner characters like a view attribute ID. Any other text, including "'ab'", must be a
    // decimal int32.
    if (text.size () == 6 && text.front () == '\'' && text.back () == '\'')
    {
        tag = static_cast<int32_t> (makeViewAttributeID (text[1], text[2], text[3], text[4]));
        return true;
    }
    return UIAttributes::stringToInteger (text, tag);
}

/// A colour from red/green/blue/alpha attributes (decimal 0..255; alpha defaults to 255).
bool parseColorChannels (const UIAttributes& attributes, CColor& color)
{
    const char* names[4] = {"red", "green", "blue", "alpha"};
    int32_t channels[4] = {0, 0, 0, 255};
    bool any = false;
    for (int i = 0; i < 4; ++i)
    {
        if (!attributes.hasAttribute (names[i]))
            continue;
        // A channel that is present must be an integer from 0 to 255. A missing channel keeps its
        // default.
        if (!attributes.getIntegerAttribute (names[i], channels[i]) || channels[i] < 0 || channels[i] > 255)
            return false;
        // Alpha alone does not count. red="255" alone gives opaque red (255, 0, 0, 255), while
        // alpha="128" alone fails.
        any = any || i < 3;
    }
    if (!any)
        return false;
    color = CColor (static_cast<uint8_t> (channels[0]), static_cast<uint8_t> (channels[1]),
                    static_cast<uint8_t> (channels[2]), static_cast<uint8_t> (channels[3]));
    return true;
}

// Linear search that returns the first entry with that name; a null name finds nothing. The
// readers skip later duplicates, so the first definition of a name is the one kept.
template <typename T>
const T* findByName (const std::vector<T>& list, const char* name)
{
    if (!name)
        return nullptr;
    for (const auto& entry : list)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace

//------------------------------------------------------------------------------------------------
UIDescription::UIDescription (const CResourceDescription& xmlFile) : file (xmlFile) {}
UIDescription::UIDescription () = default;
UIDescription::~UIDescription () noexcept = default;

// Records the error for callers to query and returns false, so readers can write return fail
// (...).
bool UIDescription::fail (Error error, const std::string& message)
{
    lastError = error;
    lastErrorMessage = message;
    return false;
}

// Leaves the description empty and unparsed. It runs before each parse and after each failed read,
// so a failure never leaves half of a description in place.
void UIDescription::clear ()
{
    bitmaps.clear ();
    fonts.clear ();
    colors.clear ();
    tags.clear ();
    templates.clear ();
    parsed = false;
}

bool UIDescription::parse ()
{
    std::string path = file.getName ().getString ();
    if (path.empty ())
    {
        clear ();
        return fail (Error::FileNotReadable, "no description file given");
    }
    const std::string base = getResourceBasePath ().getString ();
    // A path that does not start with '/' is taken relative to the resource base path. Base "res"
    // and "ui.uidesc" give "res/ui.uidesc"; a base that already ends in '/' gets no second slash.
    if (path.front () != '/' && !base.empty ())
        path = base + (base.back () == '/' ? "" : "/") + path;

    std::ifstream stream (path, std::ios::binary);
    if (!stream)
    {
        clear ();
        return fail (Error::FileNotReadable, "cannot open " + quoted (path));
    }
    std::string text;
    char chunk[65536];
    // read fails on the last, short chunk, but gcount still holds its bytes. The loop therefore
    // ends only when a read brings nothing.
    while (stream.read (chunk, sizeof (chunk)) || stream.gcount () > 0)
    {
        text.append (chunk, static_cast<size_t> (stream.gcount ()));
        // Reading stops after the chunk that crosses detail::kMaxDescriptionBytes, so at most one
        // chunk beyond the limit is held.
        if (text.size () > detail::kMaxDescriptionBytes)
            break; // parseText reports the size
    }
    // bad signals an I/O error. Reaching the end of the file only sets eof and fail, which are
    // expected here.
    if (stream.bad ())
    {
        clear ();
        return fail (Error::FileNotReadable, "cannot read " + quoted (path));
    }
    return parseText (text);
}

bool UIDescription::parseText (const std::string& xmlText)
{
    // Clearing first means a failed XML parse leaves no old content behind.
    clear ();
    std::string message;
    auto root = detail::parseXMLNodes (xmlText, message);
    if (!root)
        return fail (Error::XMLSyntax, message);
    if (!readDocument (*root))
    {
        clear ();
        return false;
    }
    // Only a complete read marks the description parsed and clears the previous error.
    parsed = true;
    lastError = Error::None;
    lastErrorMessage.clear ();
    return true;
}

bool UIDescription::readDocument (const detail::UINode& root)
{
    if (root.name != "vstgui-ui-description")
        return fail (Error::BadStructure, "root element is <" + root.name + ">, not <vstgui-ui-description>");
    // Sections this layer has no use for ("variables", "gradients", "custom", ...) are skipped.
    for (auto& child : const_cast<detail::UINode&> (root).children)
    {
        bool ok = true;
        if (child->name == "bitmaps")
            ok = readBitmaps (*child);
        else if (child->name == "fonts")
            ok = readFonts (*child);
        else if (child->name == "colors")
            ok = readColors (*child);
        else if (child->name == "control-tags")
            ok = readControlTags (*child);
        else if (child->name == "template")
            ok = readTemplate (std::move (child));
        if (!ok)
            return false;
    }
    return true;
}

bool UIDescription::readBitmaps (const detail::UINode& section)
{
    for (const auto& node : section.children)
    {
        const auto* name = nonEmpty (node->attributes, "name");
        const auto* path = nonEmpty (node->attributes, "path");
        if (node->name != "bitmap" || !name || !path)
            return fail (Error::BadStructure, "a bitmap needs a name and a path" + at (*node));
        // A repeated name is ignored and the first definition is kept. The bitmap itself is loaded
        // only by getBitmap.
        if (!findByName (bitmaps, name->c_str ()))
            bitmaps.push_back ({*name, *path, nullptr});
    }
    return true;
}

bool UIDescription::readFonts (const detail::UINode& section)
{
    for (const auto& node : section.children)
    {
        const auto& attributes = node->attributes;
        const auto* name = nonEmpty (attributes, "name");
        if (node->name != "font" || !name)
            return fail (Error::BadStructure, "a font needs a name" + at (*node));
        const auto* family = nonEmpty (attributes, "font-name");
        // Without a size attribute the font is 12. A given size must parse and lie in (0,
        // kMaxFontSize].
        double size = 12.;
        if (attributes.hasAttribute ("size") &&
            (!attributes.getDoubleAttribute ("size", size) || size <= 0. || size > kMaxFontSize))
            return fail (Error::BadFont, "font " + quoted (*name) + " has a bad size" + at (*node));
        int32_t style = kNormalFace;
        const std::pair<const char*, int32_t> faces[] = {
            {"bold", kBoldFace}, {"italic", kItalicFace}, {"underline", kUnderlineFace},
            {"strike-through", kStrikethroughFace}};
        // Each face flag that is present must be exactly true or false. bold="true" and
        // italic="true" give kBoldFace | kItalicFace.
        for (const auto& face : faces)
        {
            bool on = false;
            if (attributes.hasAttribute (face.first) && !attributes.getBooleanAttribute (face.first, on))
                return fail (Error::BadFont, "font " + quoted (*name) + ": " + face.first + " is not true or false" +
                                                 at (*node));
            if (on)
                style |= face.second;
        }
        if (!findByName (fonts, name->c_str ()))
            fonts.push_back ({*name, makeOwned<CFontDesc> (family ? *family : kDefaultFontName, size, style)});
    }
    return true;
}

bool UIDescription::readColors (const detail::UINode& section)
{
    for (const auto& node : section.children)
    {
        const auto& attributes = node->attributes;
        const auto* name = nonEmpty (attributes, "name");
        if (node->name != "color" || !name)
            return fail (Error::BadStructure, "a colour needs a name" + at (*node));
        CColor color;
        const auto* literal = attributes.getAttributeValue ("rgba");
        // rgba takes precedence over rgb, and either one over the separate channel attributes. A
        // literal that is present but does not parse fails even when channels are also given.
        if (!literal)
            literal = attributes.getAttributeValue ("rgb");
        const bool ok = literal ? detail::parseColorLiteral (*literal, color) : parseColorChannels (attributes, color);
        if (!ok)
            return fail (Error::BadColor, "colour " + quoted (*name) + " has no valid value" + at (*node));
        if (!findByName (colors, name->c_str ()))
            colors.push_back ({*name, color});
    }
    return true;
}

bool UIDescription::readControlTags (const detail::UINode& section)
{
    for (const auto& node : section.children)
    {
        const auto* name = nonEmpty (node->attributes, "name");
        // The tag is not checked with nonEmpty, so an empty tag reaches parseTagValue and fails
        // there as BadControlTag.
        const auto* value = node->attributes.getAttributeValue ("tag");
        if (node->name != "control-tag" || !name || !value)
            return fail (Error::BadStructure, "a control-tag needs a name and a tag" + at (*node));
        int32_t tag = -1;
        if (!parseTagValue (*value, tag))
            return fail (Error::BadControlTag,
                         "control-tag " + quoted (*name) + " has the tag " + quoted (*value) + ", no integer" + at (*node));
        if (!findByName (tags, name->c_str ()))
            tags.push_back ({*name, tag});
    }
    return true;
}

bool UIDescription::readTemplate (std::unique_ptr<detail::UINode> node)
{
    const auto* name = nonEmpty (node->attributes, "name");
    if (!name)
        return fail (Error::BadStructure, "a template needs a name" + at (*node));
    // Unlike the other sections, a repeated template name is an error rather than being ignored.
    if (getViewAttributes (name->c_str ()))
        return fail (Error::BadStructure, "template " + quoted (*name) + " is defined twice" + at (*node));
    // The whole view tree is checked before the template is stored, so a stored template never
    // holds geometry that failed these checks.
    if (!checkViewNode (*node, true))
        return false;
    templates.push_back (std::move (node));
    return true;
}

bool UIDescription::checkViewNode (const detail::UINode& node, bool isTemplate)
{
    // The template element itself may have any name and no class; buildView gives it
    // CViewContainer.
    if (!isTemplate && node.name != "view")
        return fail (Error::BadStructure, "unexpected element <" + node.name + "> among views" + at (node));
    if (!isTemplate && !nonEmpty (node.attributes, "class"))
        return fail (Error::BadStructure, "a view needs a class" + at (node));

    // Geometry is checked here, not left to the creators: a huge or broken size would reach the
    // window system and the drawing surfaces of the editor.
    const std::pair<const char*, bool> geometry[] = {
        {"origin", false}, {"size", true}, {kTemplateAttributeMinSize, true}, {kTemplateAttributeMaxSize, true}};
    // The flag says whether the point must be non-negative. origin "-5, 10" passes while size "-1,
    // 10" fails, and every coordinate must lie within kMaxCoordinate.
    for (const auto& entry : geometry)
    {
        const auto* text = node.attributes.getAttributeValue (entry.first);
        if (!text)
            continue;
        CPoint p;
        const bool ok = UIAttributes::stringToPoint (*text, p) && std::abs (p.x) <= kMaxCoordinate &&
                        std::abs (p.y) <= kMaxCoordinate && (!entry.second || (p.x >= 0. && p.y >= 0.));
        if (!ok)
            return fail (Error::BadGeometry, std::string (entry.first) + " " + quoted (*text) +
                                                 " is no point within 0.." + UIAttributes::doubleToString (kMaxCoordinate) +
                                                 at (node));
    }
    // The recursion checks every nested view with the stricter non-template rules.
    for (const auto& child : node.children)
        if (!checkViewNode (*child, false))
            return false;
    return true;
}

//------------------------------------------------------------------------------------------------
const UIAttributes* UIDescription::getViewAttributes (UTF8StringPtr templateName) const
{
    if (!templateName)
        return nullptr;
    // Returns the first template with that name; readTemplate keeps names unique.
    for (const auto& node : templates)
        if (const auto* name = node->attributes.getAttributeValue ("name"); name && *name == templateName)
            return &node->attributes;
    return nullptr;
}

bool UIDescription::getTemplateSize (UTF8StringPtr templateName, CPoint& size) const
{
    const auto* attributes = getViewAttributes (templateName);
    return attributes && attributes->getPointAttribute ("size", size);
}

void UIDescription::collectTemplateViewNames (std::list<const std::string*>& names) const
{
    // The pointers refer into the stored templates and stay valid until the next clear or parse.
    // Each one is non-null because readTemplate requires a name.
    for (const auto& node : templates)
        names.push_back (node->attributes.getAttributeValue ("name"));
}

CView* UIDescription::createView (UTF8StringPtr templateName, IController* controller)
{
    // Nothing can be built unless the last parse or parseText succeeded.
    if (!parsed)
    {
        fail (Error::NotParsed, "the description has not been parsed");
        return nullptr;
    }
    const detail::UINode* node = nullptr;
    for (const auto& t : templates)
        if (const auto* name = t->attributes.getAttributeValue ("name"); templateName && *name == templateName)
            node = t.get ();
    if (!node)
    {
        fail (Error::UnknownTemplate, "no template " + quoted (templateName ? templateName : "(null)"));
        return nullptr;
    }

    // A controller may build another template from inside this call.
    auto outerScopes = std::move (controllerStack);
    // The outer call's controller stack is set aside here and restored below. A nested build
    // therefore starts with only its own controller, and the outer build resumes with its stack
    // intact.
    controllerStack = {controller};
    // buildView stops as soon as lastError is set, so it must start cleared.
    lastError = Error::None;
    lastErrorMessage.clear ();
    CView* view = buildView (*node);
    controllerStack = std::move (outerScopes);
    // A null view with no recorded error means a controller discarded the template's root view.
    if (!view && lastError == Error::None)
        fail (Error::ViewNotCreated, "the controller kept no view for template " + quoted (templateName));
    return view;
}

IController* UIDescription::currentController () const
{
    // Outside createView the stack is empty and the default controller answers.
    return controllerStack.empty () ? defaultController : controllerStack.back ();
}

CView* UIDescription::buildView (const detail::UINode& node)
{
    // This is a copy, so the default class can be added without changing the stored template.
    UIAttributes attributes = node.attributes;
    if (!attributes.hasAttribute ("class"))
        attributes.setAttribute ("class", "CViewContainer"); // only templates get here without one

    IController* subController = nullptr;
    if (const auto* name = attributes.getAttributeValue ("sub-controller"))
        if (auto* controller = currentController ())
            subController = controller->createSubController (name->c_str (), this);
    // The controller of the enclosing scope creates the sub-controller, and it is pushed here.
    // This element and its descendants then look up tags, listeners and custom views through it.
    if (subController)
        controllerStack.push_back (subController);

    CView* view = makeView (node, attributes);
    if (view && !node.children.empty ())
    {
        auto* container = view->asViewContainer ();
        if (!container)
            fail (Error::ViewNotCreated,
                  "a view of class " + quoted (*attributes.getAttributeValue ("class")) + " holds no child views" + at (node));
        // Children are built in order, and the loop stops at the first recorded error. That
        // includes the error just set when the view is no container.
        for (size_t i = 0; container && i < node.children.size () && lastError == Error::None; ++i)
        {
            // A child the controller threw away is simply absent.
            if (CView* child = buildView (*node.children[i]))
                if (!container->addView (child))
                    child->forget (); // a view that already has a parent cannot join this tree
        }
        // Any error in the subtree discards this view together with the children already added, so
        // createView never returns a partial tree.
        if (lastError != Error::None)
        {
            view->forget ();
            view = nullptr;
        }
    }
    // The controller of the scope checks the view (a sub-controller sees its own element's view);
    // a view it replaces or drops is its business from here on.
    if (view)
        if (auto* controller = currentController ())
            view = controller->verifyView (view, attributes, this);

    if (subController)
    {
        // The sub-controller is popped only after verifyView has run. From here on the view owns
        // it and deletes it when the view is deleted.
        controllerStack.pop_back ();
        if (view)
            detail::attachSubController (view, subController);
        else
            delete subController; // its element yields no view
    }
    return view;
}

CView* UIDescription::makeView (const detail::UINode& node, const UIAttributes& attributes)
{
    // Dereferenced without a check because buildView always sets class before calling this.
    const std::string& className = *attributes.getAttributeValue ("class");
    if (!UIViewFactory::getViewCreator (className))
    {
        fail (Error::UnknownViewClass, "unknown view class " + quoted (className) + at (node));
        return nullptr;
    }
    if (!checkControlTag (node, attributes))
        return nullptr;

    // With a custom view name the controller may supply the view, and the factory then applies the
    // attributes of the stated class to it. If the controller returns null, the factory builds the
    // view as usual.
    if (attributes.hasAttribute (kCustomViewName))
    {
        if (auto* controller = currentController ())
        {
            if (CView* custom = controller->createView (attributes, this))
            {
                factory.applyCustomViewAttributeValues (custom, className.c_str (), attributes, this);
                return custom;
            }
        }
    }
    CView* view = factory.createView (attributes, this);
    if (!view)
        fail (Error::ViewNotCreated, "class " + quoted (className) + " makes no view" + at (node));
    return view;
}

bool UIDescription::checkControlTag (const detail::UINode& node, const UIAttributes& attributes)
{
    const auto* text = attributes.getAttributeValue ("control-tag");
    int32_t number = 0;
    // The tag is accepted when it is absent or empty, when the name resolves to a tag (the
    // controller can map it too), or when the text is a decimal int32. A name that resolves to -1
    // counts as unknown.
    if (!text || text->empty () || getTagForName (text->c_str ()) != -1 || UIAttributes::stringToInteger (*text, number))
        return true;
    return fail (Error::BadControlTag, "control-tag " + quoted (*text) + " names no tag and is no integer" + at (node));
}

//------------------------------------------------------------------------------------------------
CBitmap* UIDescription::getBitmap (UTF8StringPtr name) const
{
    const auto* entry = findByName (bitmaps, name);
    if (!entry)
        return nullptr;
    // The bitmap is loaded on the first request and cached even when loading fails, so a broken
    // file is not retried.
    if (!entry->bitmap)
        entry->bitmap = makeOwned<CBitmap> (CResourceDescription (entry->path));
    // A bitmap whose file is missing or broken is treated as not there.
    return entry->bitmap->isLoaded () ? entry->bitmap.get () : nullptr;
}

CFontRef UIDescription::getFont (UTF8StringPtr name) const
{
    // The description's own fonts come first, then the built-in names; a null name finds neither.
    if (const auto* entry = findByName (fonts, name))
        return entry->font;
    for (const auto& builtin : kBuiltinFonts)
        if (name && std::string (builtin.name) == name)
            return *builtin.font;
    return nullptr;
}

bool UIDescription::getColor (UTF8StringPtr name, CColor& color) const
{
    if (!name)
        return false;
    if (const auto* entry = findByName (colors, name))
    {
        color = entry->color;
        return true;
    }
    for (const auto& builtin : kBuiltinColors)
    {
        if (std::string (builtin.name) == name)
        {
            color = builtin.color;
            return true;
        }
    }
    // A name that matches no colour is read as a colour literal itself.
    return detail::parseColorLiteral (name, color);
}

int32_t UIDescription::getTagForName (UTF8StringPtr name) const
{
    const auto* entry = findByName (tags, name);
    const int32_t registered = entry ? entry->tag : -1;
    const auto* controller = currentController ();
    // The controller gets the final word and receives the registered tag, or -1, as its default.
    return (controller && name) ? controller->getTagForName (name, registered) : registered;
}

IControlListener* UIDescription::getControlListener (UTF8StringPtr name) const
{
    auto* controller = currentController ();
    return controller ? controller->getControlListener (name) : nullptr;
}

IController* UIDescription::getController () const { return currentController (); }

UTF8StringPtr UIDescription::lookupColorName (const CColor& color) const
{
    // Returns the first own colour with an equal value, then the first built-in one.
    for (const auto& entry : colors)
        if (entry.color == color)
            return entry.name.c_str ();
    for (const auto& builtin : kBuiltinColors)
        if (builtin.color == color)
            return builtin.name;
    return nullptr;
}

UTF8StringPtr UIDescription::lookupFontName (const CFontRef font) const
{
    if (!font)
        return nullptr;
    // Matches by identity among the own fonts, then among the built-in fonts, and only then an own
    // font that is equal by value. An identical object therefore beats an equal one.
    for (const auto& entry : fonts)
        if (entry.font.get () == font)
            return entry.name.c_str ();
    for (const auto& builtin : kBuiltinFonts)
        if (*builtin.font == font)
            return builtin.name;
    for (const auto& entry : fonts)
        if (*entry.font == *font)
            return entry.name.c_str ();
    return nullptr;
}

UTF8StringPtr UIDescription::lookupBitmapName (const CBitmap* bitmap) const
{
    if (!bitmap)
        return nullptr;
    // Only bitmaps already loaded through getBitmap can match, since their entries hold null until
    // then.
    for (const auto& entry : bitmaps)
        if (entry.bitmap.get () == bitmap)
            return entry.name.c_str ();
    return nullptr;
}

UTF8StringPtr UIDescription::lookupControlTagName (const int32_t tag) const
{
    // Returns the first registered name with that tag. The controller's getTagForName mapping is
    // not consulted.
    for (const auto& entry : tags)
        if (entry.tag == tag)
            return entry.name.c_str ();
    return nullptr;
}

} // namespace VSTGUI
