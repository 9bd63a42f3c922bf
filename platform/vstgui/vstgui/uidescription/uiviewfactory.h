#pragma once
// UIViewFactory: makes views by class name through the registered view creators, and applies and
// describes their attributes along each class's chain of base creators.
//
// The registry lives for the life of the module. Creators register from static objects at module
// load (registerViewCreator may run before or after any other static initialisation); the
// standard creators of this layer are always present and never replace a creator registered under
// the same name.

#include "vstgui/uidescription/iviewcreator.h"
#include <list>
#include <string>

namespace VSTGUI {

class UIViewFactory
{
public:
    using StringList = IViewCreator::StringList;
    using StringPtrList = std::list<const std::string*>;

    /// [UI thread] Makes the view named by attributes' "class", then applies the attributes
    /// along its creator chain. nullptr when there is no "class", no creator for it, or the creator
    /// makes no view. The caller owns the view's reference.
    CView* createView (const UIAttributes& attributes, const IUIDescription* description) const;
    /// [UI thread] Applies attributes along the chain of the class the view was created as.
    bool applyAttributeValues (CView* view, const UIAttributes& attributes, const IUIDescription* description) const;
    /// [UI thread] Applies attributes to a view made elsewhere (a controller's custom view) along the
    /// chain that starts at baseViewName, and records that class for the view. False when there is
    /// no creator of that name or its apply refuses the view.
    bool applyCustomViewAttributeValues (CView* customView, IdStringPtr baseViewName, const UIAttributes& attributes,
                                         const IUIDescription* description) const;

    /// The class the view was made as (by this factory), or nullptr.
    IdStringPtr getViewName (CView* view) const;
    /// Every attribute name of the view's chain, its own class first.
    bool getAttributeNamesForView (CView* view, StringList& attributeNames) const;
    /// [UI thread] The attribute's value as text from the first creator of the chain that knows it.
    bool getAttributeValue (CView* view, const std::string& attributeName, std::string& stringValue,
                            const IUIDescription* description) const;
    IViewCreator::AttrType getAttributeType (CView* view, const std::string& attributeName) const;
    /// The type of an attribute for a class name, through its chain.
    IViewCreator::AttrType getAttributeType (const std::string& viewName, const std::string& attributeName) const;
    /// The names of all registered classes (in name order).
    void collectRegisteredViewNames (StringPtrList& viewNames) const;

    /// [main thread] Adds (or replaces) the creator under its view name; the creator must outlive
    /// every use of the factory (in practice a static object).
    static void registerViewCreator (const IViewCreator& viewCreator);
    /// [main thread] Removes the creator if it is the one registered under its name.
    static void unregisterViewCreator (const IViewCreator& viewCreator);
    /// The creator registered under viewName, or nullptr.
    static const IViewCreator* getViewCreator (const std::string& viewName);

private:
    template <typename Fn>
    static bool forEachCreatorInChain (const std::string& viewName, Fn fn);
};

} // namespace VSTGUI
