#pragma once
// An editor opened in this process as a Linux host opens it: the controller (linked in), a
// component handler that is also the editor's frame and offers the run loop (as Ardour's does),
// and a top-level X window of the test's own connection as the parent. The test binary sits in a
// bundle-like folder (Contents/<arch>/ beside Contents/Resources/), so the editor finds its UI
// description exactly as in the plug-in module.

#include "controller/eqcurveviewcontroller.h"
#include "controller/vmeq_controller.h"
#include "host/componenthandler.h"
#include "host/runloop.h"
#include "views/eqcurveview.h"
#include "views/myknobtext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace editortest {

/// Every view of the tree below container, depth first.
inline void forEachView (VSTGUI::CView* view, const std::function<void (VSTGUI::CView*)>& fn)
{
    if (!view)
        return;
    fn (view);
    if (auto* container = view->asViewContainer ())
        for (uint32_t i = 0; i < container->getNbViews (); ++i)
            forEachView (container->getView (i), fn);
}

/// The first control with this tag in the editor's frame, or nullptr.
template <typename ControlType = VSTGUI::CControl>
ControlType* findControl (VSTGUI::VST3Editor* editor, int32_t tag)
{
    ControlType* found = nullptr;
    if (editor && editor->getFrame ())
        forEachView (editor->getFrame (), [&] (VSTGUI::CView* view) {
            auto* control = dynamic_cast<ControlType*> (view);
            if (!found && control && control->getTag () == tag)
                found = control;
        });
    return found;
}

/// Centre of a view in device pixels of the editor window (zoom applied).
inline VSTGUI::CPoint centreInWindow (VSTGUI::CView* view)
{
    VSTGUI::CPoint centre = view->getViewSize ().getCenter ();
    if (auto* parent = view->getParentView ())
        parent->localToFrame (centre);
    const double zoom = view->getFrame () ? view->getFrame ()->getZoom () : 1.;
    return VSTGUI::CPoint (centre.x * zoom, centre.y * zoom);
}

/// XOpenDisplay (DISPLAY), retried for about two seconds; nullptr when no server answers.
Display* openDisplay ();

class InProcessEditor : public ::testing::Test
{
protected:
    void SetUp () override;
    void TearDown () override;

    /// createView("editor"), setFrame, attached to a new top-level window. Fails the test on error.
    void open ();
    /// removed, setFrame(nullptr), release, as a host closes it.
    void close ();
    /// Runs the run loop for ms (X events of the plug-in window, timers).
    void pump (int ms = 0);

    /// Synthetic input to the editor's child window (XSendEvent), then one pump.
    void press (VSTGUI::CPoint where, unsigned button = Button1, unsigned state = 0, unsigned long time = 1000);
    void release (VSTGUI::CPoint where, unsigned button = Button1, unsigned state = Button1Mask, unsigned long time = 1010);
    void motion (VSTGUI::CPoint where, unsigned state = Button1Mask, unsigned long time = 1005);
    void key (unsigned long keysym);

    /// The editor's child window and its size.
    Window pluginWindow () const;
    void windowSize (Window w, unsigned& width, unsigned& height) const;

    std::string parameterText (Steinberg::Vst::ParamID id) const;

    /// From now on the run loop's clock stands still: no timer fires, only descriptors are
    /// dispatched (pump with 0 ms only).
    void freezeTimers ()
    {
        frozenAt = std::chrono::steady_clock::now ();
        timersFrozen = true;
    }

    Display* display = nullptr;
    Window parent = 0;
    bool timersFrozen = false;
    std::chrono::steady_clock::time_point frozenAt;
    vmeqhost::RunLoop loop {[this] { return timersFrozen ? frozenAt : std::chrono::steady_clock::now (); }};
    vmeqhost::ComponentHandler handler;
    Steinberg::IPtr<tolvane::VMEQ_Controller> controller;
    Steinberg::IPlugView* view = nullptr;
    VSTGUI::VST3Editor* editor = nullptr;
    bool isAttached = false;

private:
    void send (XEvent& event, long mask);
    void sendButton (int type, long mask, VSTGUI::CPoint where, unsigned button, unsigned state,
                     unsigned long time);
};

} // namespace editortest
