/*
 * Keeps the process-wide map from class name to view creator and makes and inspects views through
 * it. createView picks a creator by the "class" attribute, tags the new view with that creator's
 * name as a view attribute, and then applies the attributes. Every later query reads the tag back
 * with getViewName and walks from that creator through its base names with forEachCreatorInChain.
 * A custom view gets the same tag through applyCustomViewAttributeValues; a view that was never
 * tagged gets nothing from any query.
 */
#include "vstgui/uidescription/uiviewfactory.h"
#include "vstgui/lib/cview.h"
#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/viewcreator/standardcreators.h"

#include <map>
#include <set>

namespace VSTGUI {

namespace {

using Registry = std::map<std::string, const IViewCreator*>;

/// Holds the name of the class a view was made as (bytes, no terminator).
constexpr CViewAttributeID kViewNameAttribute = makeViewAttributeID ('u', 'i', 'v', 'n');

/// A base-view chain longer than this is taken to be a loop between creators.
constexpr size_t kMaxChainLength = 64;

Registry& registry ()
{
    // Built on first use, which may be during another translation unit's static initialisation;
    // the standard creators use only string literals for their names, so nothing they touch here
    // depends on the order of static initialisation.
    static Registry creators = [] {
        Registry r;
        // The map is ordered by name, which is the order collectRegisteredViewNames reports;
        // emplace keeps the first creator given for a name.
        for (const IViewCreator* c :
             {&UIViewCreator::viewCreator (), &UIViewCreator::viewContainerCreator (),
              &UIViewCreator::controlCreator (), &UIViewCreator::paramDisplayCreator (),
              &UIViewCreator::textLabelCreator (), &UIViewCreator::textEditCreator (),
              &UIViewCreator::onOffButtonCreator (), &UIViewCreator::checkBoxCreator (),
              &UIViewCreator::optionMenuCreator ()})
            r.emplace (c->getViewName (), c);
        return r;
    }();
    return creators;
}

// A null name is stored as an empty attribute, which getViewName reads as no name.
void recordViewName (CView* view, const char* name)
{
    const std::string text (name ? name : "");
    view->setAttribute (kViewNameAttribute, static_cast<uint32_t> (text.size ()), text.data ());
}

} // namespace

// Calls fn on viewName's creator, then on each base in turn, and stops early when fn returns
// false. The result is false only when a name in the chain has no registered creator, the first
// one included. A repeated name or a chain of 64 names ends the walk with true. For example,
// "COnOffButton" visits COnOffButton, then CControl, then CView.
template <typename Fn>
bool UIViewFactory::forEachCreatorInChain (const std::string& viewName, Fn fn)
{
    std::string name = viewName;
    std::set<std::string> visited;
    // insert fails on a repeated name, so a loop such as A to B to A stops after A and B have each
    // been visited once.
    while (visited.size () < kMaxChainLength && visited.insert (name).second)
    {
        const auto* creator = getViewCreator (name);
        if (!creator)
            return false;
        if (!fn (*creator))
            return true;
        const char* base = creator->getBaseViewName ();
        // A null or empty base name is the normal end of a chain.
        if (!base || !*base)
            return true;
        name = base;
    }
    return true;
}

CView* UIViewFactory::createView (const UIAttributes& attributes, const IUIDescription* description) const
{
    const auto* className = attributes.getAttributeValue ("class");
    if (!className)
        return nullptr;
    const auto* creator = getViewCreator (*className);
    if (!creator)
        return nullptr;
    CView* view = creator->create (attributes, description);
    if (!view)
        return nullptr;
    // The tag must be set before applying, because applyAttributeValues finds the chain through
    // getViewName; in the other order no attribute would be applied.
    recordViewName (view, creator->getViewName ());
    applyAttributeValues (view, attributes, description);
    return view;
}

bool UIViewFactory::applyAttributeValues (CView* view, const UIAttributes& attributes,
                                          const IUIDescription* description) const
{
    const char* name = getViewName (view);
    if (!name)
        return false;
    bool applied = false;
    // Applies along the chain from the view's own creator; the first creator whose apply returns
    // false stops the walk and makes the result false, so its bases are not applied.
    forEachCreatorInChain (name, [&] (const IViewCreator& creator) {
        return applied = creator.apply (view, attributes, description);
    });
    return applied;
}

bool UIViewFactory::applyCustomViewAttributeValues (CView* customView, IdStringPtr baseViewName,
                                                    const UIAttributes& attributes,
                                                    const IUIDescription* description) const
{
    // The creator is checked before tagging, so a bad base name leaves the view untagged.
    if (!customView || !baseViewName || !getViewCreator (baseViewName))
        return false;
    recordViewName (customView, baseViewName);
    return applyAttributeValues (customView, attributes, description);
}

IdStringPtr UIViewFactory::getViewName (CView* view) const
{
    if (!view)
        return nullptr;
    uint32_t size = 0;
    // Size zero means the view was tagged with a null name.
    if (!view->getAttributeSize (kViewNameAttribute, size) || size == 0)
        return nullptr;
    std::string name (size, '\0');
    uint32_t outSize = 0;
    if (!view->getAttribute (kViewNameAttribute, size, &name[0], outSize))
        return nullptr;
    // Answer the registry's own copy of the name, which lives as long as the module.
    const auto it = registry ().find (name);
    // A recorded name whose creator has since been unregistered gives nullptr.
    return it == registry ().end () ? nullptr : it->first.c_str ();
}

bool UIViewFactory::getAttributeNamesForView (CView* view, StringList& attributeNames) const
{
    const char* name = getViewName (view);
    if (!name)
        return false;
    // Each creator adds its names in turn, own class first; the result is true whenever the view
    // has a recorded name, even if the chain breaks part way.
    forEachCreatorInChain (name, [&] (const IViewCreator& creator) {
        creator.getAttributeNames (attributeNames);
        return true;
    });
    return true;
}

bool UIViewFactory::getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                                       const IUIDescription* description) const
{
    const char* name = getViewName (view);
    if (!name)
        return false;
    bool found = false;
    forEachCreatorInChain (name, [&] (const IViewCreator& creator) {
        found = creator.getAttributeValue (view, attributeName, stringValue, description);
        // The walk stops at the first creator that reports the attribute.
        return !found;
    });
    return found;
}

IViewCreator::AttrType UIViewFactory::getAttributeType (CView* view, const std::string& attributeName) const
{
    const char* name = getViewName (view);
    return name ? getAttributeType (std::string (name), attributeName) : IViewCreator::kUnknownType;
}

IViewCreator::AttrType UIViewFactory::getAttributeType (const std::string& viewName,
                                                        const std::string& attributeName) const
{
    auto type = IViewCreator::kUnknownType;
    forEachCreatorInChain (viewName, [&] (const IViewCreator& creator) {
        type = creator.getAttributeType (attributeName);
        // The first creator that knows the attribute decides its type; kUnknownType if none in the
        // chain does.
        return type == IViewCreator::kUnknownType;
    });
    return type;
}

void UIViewFactory::collectRegisteredViewNames (StringPtrList& viewNames) const
{
    // The pointers refer to registry keys and stay valid while their entries remain registered.
    for (const auto& entry : registry ())
        viewNames.push_back (&entry.first);
}

void UIViewFactory::registerViewCreator (const IViewCreator& viewCreator)
{
    const char* name = viewCreator.getViewName ();
    // A creator with a null or empty name is ignored; an existing entry under the same name is
    // replaced.
    if (name && *name)
        registry ()[name] = &viewCreator;
}

void UIViewFactory::unregisterViewCreator (const IViewCreator& viewCreator)
{
    const char* name = viewCreator.getViewName ();
    if (!name)
        return;
    auto it = registry ().find (name);
    // The entry is erased only if it is this very object, so unregistering a creator that was
    // replaced leaves its replacement in place.
    if (it != registry ().end () && it->second == &viewCreator)
        registry ().erase (it);
}

const IViewCreator* UIViewFactory::getViewCreator (const std::string& viewName)
{
    // This first call into registry builds the standard creators if nothing has done so yet.
    const auto& creators = registry ();
    const auto it = creators.find (viewName);
    return it == creators.end () ? nullptr : it->second;
}

} // namespace VSTGUI
