#pragma once
// IController: the party a UI description asks while it builds views: it may make custom views,
// check or replace every view built in its scope, name the listener of tagged controls, and make
// sub-controllers for parts of the tree. Every default leaves the description's own choice.

#include "vstgui/lib/controls/icontrollistener.h"
#include "vstgui/lib/vstguifwd.h"

namespace VSTGUI {

class UIAttributes;
class IUIDescription;

class IController : public IControlListener
{
public:
    void valueChanged (CControl*) override {}
    int32_t controlModifierClicked (CControl*, CButtonState) override { return 0; }
    void controlBeginEdit (CControl*) override {}
    void controlEndEdit (CControl*) override {}
    void controlTagWillChange (CControl*) override {}
    void controlTagDidChange (CControl*) override {}

    /// [UI thread] The tag for a control-tag name; registeredTag is the description's (-1 if none).
    virtual int32_t getTagForName (UTF8StringPtr name, int32_t registeredTag) const
    {
        (void)name;
        return registeredTag;
    }
    /// [UI thread] The listener for a control with this tag name: the controller itself.
    virtual IControlListener* getControlListener (UTF8StringPtr controlTagName)
    {
        (void)controlTagName;
        return this;
    }
    /// [UI thread] A view for an element with a "custom-view-name", or nullptr to let the
    /// element's "class" make it. The description owns what is returned.
    virtual CView* createView (const UIAttributes& attributes, const IUIDescription* description)
    {
        (void)attributes;
        (void)description;
        return nullptr;
    }
    /// [UI thread] Called for every view built in this controller's scope, after its attributes
    /// and children; returns the view to use (normally the same one).
    virtual CView* verifyView (CView* view, const UIAttributes& attributes, const IUIDescription* description)
    {
        (void)attributes;
        (void)description;
        return view;
    }
    /// [UI thread] A controller for the element that names it in "sub-controller", or nullptr.
    /// The view of that element owns the result and deletes it with itself.
    virtual IController* createSubController (UTF8StringPtr name, const IUIDescription* description)
    {
        (void)name;
        (void)description;
        return nullptr;
    }
};

/// The controller attached to view (its sub-controller), or nullptr; with deep, the nearest one
/// of view and its parents. [UI thread]
IController* getViewController (const CView* view, bool deep = false);

} // namespace VSTGUI
