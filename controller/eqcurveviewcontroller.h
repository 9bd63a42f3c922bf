#pragma once
// The sub-controller that ties one EQ-curve view of the editor to the edit controller.
//
// The UI description names "EQCurveViewController" on the element of the curve view (or on a
// container around it). While the editor builds that scope, the sub-controller picks the
// EQCurveView out of the views it verifies; from then on every display block the controller
// receives reaches that view through showDisplayBlock. It registers with the controller for its
// whole life and stops referring to the view as soon as the view is about to be deleted, so the
// receiver never touches a deleted view. The editor's view tree owns the sub-controller.
//
// Everything runs on the UI thread.

#include "common/displayblock.h"
#include "controller/displaysink.h"
#include "views/eqcurveview.h"

#include "vstgui/lib/cview.h"
#include "vstgui/uidescription/icontroller.h"

namespace tolvane {

template <typename ControllerType>
class EQCurveViewController : public VSTGUI::IController, public VSTGUI::ViewListenerAdapter, public DisplaySink
{
public:
    /// [UI thread] Appends itself to the controller's list of curve controllers.
    explicit EQCurveViewController (ControllerType* controller) : controller (controller)
    {
        controller->addCurveController (this);
    }

    /// [UI thread] Lets go of its view, then leaves the controller's list.
    ~EQCurveViewController () override
    {
        releaseView ();
        controller->removeCurveController (this);
    }

    EQCurveViewController (const EQCurveViewController&) = delete;
    EQCurveViewController& operator= (const EQCurveViewController&) = delete;

    // The curve view takes no edits.
    void valueChanged (VSTGUI::CControl*) override {}
    void controlBeginEdit (VSTGUI::CControl*) override {}
    void controlEndEdit (VSTGUI::CControl*) override {}

    /// [UI thread] An EQCurveView becomes the view served (the last one verified wins); every view
    /// is returned unchanged.
    VSTGUI::CView* verifyView (VSTGUI::CView* candidate, const VSTGUI::UIAttributes&,
                               const VSTGUI::IUIDescription*) override
    {
        if (auto* curve = dynamic_cast<VSTGUI::EQCurveView*> (candidate))
        {
            view = curve;
            curve->registerControlListener (this);
            curve->registerViewListener (this);
        }
        return candidate;
    }

    /// [UI thread] The served view is going: forget it.
    void viewWillDelete (VSTGUI::CView* dying) override
    {
        if (view && dynamic_cast<VSTGUI::EQCurveView*> (dying) && dying == view)
            releaseView ();
    }

    /// [UI thread] The block's spectrum, Level and the five bands (with the bypass flag) into the
    /// view; nothing without a view.
    void showDisplayBlock (const DisplayBlock& block) override
    {
        if (!view)
            return;
        view->setSpectrum (block.magnitudes, static_cast<double> (block.sampleRate));
        view->setLevel (block.level);
        for (int b = 0; b < kNumBands; ++b)
            view->setBand (block.bands[b], block.bypass != 0, b + 1, block.designRate);
    }

    ControllerType* getController () const { return controller; }
    /// The view served, or nullptr.
    VSTGUI::EQCurveView* getView () const { return view; }

private:
    void releaseView ()
    {
        if (!view)
            return;
        view->unregisterControlListener (this);
        view->unregisterViewListener (this);
        view = nullptr;
    }

    ControllerType* const controller;
    VSTGUI::EQCurveView* view = nullptr;
};

} // namespace tolvane
