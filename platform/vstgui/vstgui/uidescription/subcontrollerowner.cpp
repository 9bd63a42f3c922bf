/*
 * Ties the lifetime of a sub-controller to a view. attachSubController stores the controller
 * pointer as a view attribute and registers a listener that owns both the controller and itself.
 * getViewController reads that attribute back from the view or, when deep, from the nearest
 * ancestor that has a non-null one.
 */
#include "vstgui/uidescription/detail/subcontrollerowner.h"
#include "vstgui/lib/cview.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/icontroller.h"

namespace VSTGUI {

namespace {

/// The controller attached to a view (an IController* stored by value).
constexpr CViewAttributeID kViewControllerAttribute = makeViewAttributeID ('i', 'c', 't', 'r');

class SubControllerOwner : public ViewListenerAdapter
{
public:
    explicit SubControllerOwner (IController* controller) : controller (controller) {}

    void viewWillDelete (CView* view) override
    {
        // Unregistering and removing the attribute first means getViewController stops returning
        // the controller that is deleted below.
        view->unregisterViewListener (this);
        view->removeAttribute (kViewControllerAttribute);
        // The children may still call their listener (the controller) while they go.
        if (auto* container = view->asViewContainer ())
            container->removeAll ();
        // The controller is deleted only after the children are gone. The listener deletes itself
        // last, so nothing may touch this object after that line.
        delete controller;
        delete this;
    }

private:
    IController* controller;
};

} // namespace

namespace detail {

void attachSubController (CView* view, IController* controller)
{
    // With a null view or controller nothing is attached and no listener is created.
    if (!view || !controller)
        return;
    view->setAttribute (kViewControllerAttribute, controller);
    view->registerViewListener (new SubControllerOwner (controller));
}

} // namespace detail

IController* getViewController (const CView* view, bool deep)
{
    // When deep is false the loop looks only at the given view. A null view gives nullptr.
    for (; view; view = deep ? view->getParentView () : nullptr)
    {
        IController* controller = nullptr;
        if (view->getAttribute (kViewControllerAttribute, controller) && controller)
            return controller;
    }
    return nullptr;
}

} // namespace VSTGUI
