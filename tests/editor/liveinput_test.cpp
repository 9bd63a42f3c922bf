// Real input through the X server (XTest: the pointer and keys a user moves, as xdotool does)
// into the open editor while its spectrum moves: each drag step, wheel notch and menu pick takes
// effect before the run loop goes idle, and events queued together are each handled in order.
// These tests move the server's one pointer: CTest runs them alone.

#include "editorfixture.h"

#include "common/displayblock.h"
#include "common/paramids.h"
#include "vstgui/lib/cfont.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/platform/linux/x11frame.h"

#include "pluginterfaces/vst/ivstdataexchange.h"

#include <X11/extensions/XTest.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace editortest {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

/// The editor with a live spectrum, driven by XTest on the test's own connection.
class LiveInput : public InProcessEditor
{
protected:
    void SetUp () override
    {
        InProcessEditor::SetUp ();
        if (IsSkipped () || HasFatalFailure ())
            return;
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension (display, &event, &error, &major, &minor))
            GTEST_SKIP () << "the X server has no XTEST";
        open ();
        XRaiseWindow (display, parent);
        settle ();
    }

    /// One display block with a spectrum that differs from the last, as the processor sends.
    void feedBlock ()
    {
        tolvane::DisplayBlock block {};
        for (int b = 0; b < tolvane::kNumBands; ++b)
            block.bands[b] = tolvane::BandParams {1., 0.2 + 0.15 * b, 0.4, 0.5, 0., 0.};
        block.designRate = 96000.;
        block.level = 0.5;
        block.sampleRate = 48000;
        ++blocks;
        for (int i = 0; i < tolvane::kNumSpectrumBins; ++i)
            block.magnitudes[i] = 0.05f + 0.04f * std::sin (0.01f * i + 0.7f * blocks);
        DataExchangeBlock exchanged {&block, sizeof (block), 0};
        controller->onDataExchangeBlocksReceived (0, 1, &exchanged, false);
    }

    /// The server has every event sent so far; the host's run loop runs until it goes idle (no
    /// descriptor readable, no timer due), with a display block first so that a draw is due.
    void settle ()
    {
        feedBlock ();
        XSync (display, False);
        for (int pass = 0; pass < 50 && loop.pump (0) > 0; ++pass)
        {
        }
    }

    /// Window pixels of the editor (zoom applied) to the root window's.
    void pointerTo (VSTGUI::CPoint where)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, pluginWindow (), DefaultRootWindow (display), int (std::lround (where.x)),
                               int (std::lround (where.y)), &x, &y, &child);
        XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    }
    void button (unsigned which, bool down) { XTestFakeButtonEvent (display, which, down ? True : False, CurrentTime); }
    void wheel (unsigned which)
    {
        button (which, true);
        button (which, false);
    }

    /// A fingerprint of a view's pixels as the screen shows them.
    uint64_t fieldOnScreen (VSTGUI::CView& view)
    {
        const VSTGUI::CPoint centre = centreInWindow (&view);
        const double zoom = editor->getFrame ()->getZoom ();
        const int w = int (view.getViewSize ().getWidth () * zoom), h = int (view.getViewSize ().getHeight () * zoom);
        XSync (display, False);
        XImage* image = XGetImage (display, pluginWindow (), int (centre.x) - w / 2, int (centre.y) - h / 2,
                                   unsigned (w), unsigned (h), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                hash = (hash ^ XGetPixel (image, x, y)) * 1099511628211ull;
        XDestroyImage (image);
        return hash;
    }

    /// A drag from at, `steps` moves of `pixels` upwards, each settled (and checked by afterStep),
    /// then the release, settled.
    void dragUp (VSTGUI::CPoint at, int steps, double pixels, const std::function<void (int)>& afterStep = {})
    {
        pointerTo (at);
        settle ();
        button (Button1, true);
        settle ();
        for (int step = 1; step <= steps; ++step)
        {
            pointerTo (VSTGUI::CPoint (at.x, at.y - pixels * step));
            settle ();
            if (afterStep)
                afterStep (step);
        }
        button (Button1, false);
        settle ();
    }

    /// A gain field's value in dB, from the controller (the host's side of the edit).
    double gainDb (ParamID id) const { return controller->getParamNormalized (id) * 24. - 12.; }

    int blocks = 0;
};

TEST_F (LiveInput, EachOfFiveDragsAddsItsShare)
{
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band2_dB);
    ASSERT_NE (knob, nullptr);
    controller->setParamNormalized (tolvane::Band2_dB, 0.); // -12 dB
    const VSTGUI::CPoint centre = centreInWindow (knob);
    // 200 pixels span the 24 dB: 40 pixels up add 4.8 dB, every time. The drags start 20 pixels
    // apart, so that no press counts as the second click of a double-click.
    for (int drag = 1; drag <= 5; ++drag)
    {
        dragUp (VSTGUI::CPoint (centre.x + (drag % 2 ? -10. : 10.), centre.y), 4, 10.);
        EXPECT_NEAR (gainDb (tolvane::Band2_dB), -12. + 4.8 * drag, 1e-4) << "after drag " << drag;
        EXPECT_EQ (handler.openEdits (), 0) << drag;
    }
}

TEST_F (LiveInput, EverySlowStepOfADragShowsAtOnce)
{
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band3_dB);
    ASSERT_NE (knob, nullptr);
    dragUp (centreInWindow (knob), 5, 10., [&] (int step) {
        EXPECT_NEAR (gainDb (tolvane::Band3_dB), 1.2 * step, 1e-4) << "step " << step;
        EXPECT_EQ (knob->getText ().getString (), parameterText (tolvane::Band3_dB)) << step;
    });
    EXPECT_EQ (handler.openEdits (), 0);
}

// Press, move and release of two drags reach the connection together: each drag keeps its own
// motion, none is merged past a release.
TEST_F (LiveInput, DragsQueuedTogetherAreHandledInOrder)
{
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band4_dB);
    ASSERT_NE (knob, nullptr);
    const VSTGUI::CPoint centre = centreInWindow (knob);
    pointerTo (centre);
    settle ();
    for (int drag = 0; drag < 2; ++drag)
    {
        const VSTGUI::CPoint at (centre.x + (drag ? 10. : -10.), centre.y);
        pointerTo (at);
        button (Button1, true);
        pointerTo (VSTGUI::CPoint (at.x, at.y - 40.));
        button (Button1, false);
    }
    settle ();
    EXPECT_NEAR (gainDb (tolvane::Band4_dB), 9.6, 1e-4);
}

TEST_F (LiveInput, EachWheelNotchShowsBeforeTheNext)
{
    auto* knob = findControl<VSTGUI::MyKnobText> (editor, tolvane::Band1_dB);
    ASSERT_NE (knob, nullptr);
    const VSTGUI::CPoint at = centreInWindow (knob);
    pointerTo (at);
    settle ();
    // "wheel-inc-value" 0.01 of the range: 0.24 dB a notch, up on button 4, down on 5.
    const struct
    {
        unsigned button;
        double db;
    } notches[] = {{Button4, 0.24}, {Button4, 0.48}, {Button4, 0.72}, {Button5, 0.48}, {Button4, 0.72}};
    uint64_t shown = fieldOnScreen (*knob);
    for (const auto& notch : notches)
    {
        wheel (notch.button);
        settle ();
        EXPECT_NEAR (gainDb (tolvane::Band1_dB), notch.db, 1e-4);
        EXPECT_EQ (knob->getText ().getString (), parameterText (tolvane::Band1_dB));
        loop.runFor (20); // one redraw tick
        const uint64_t now = fieldOnScreen (*knob);
        EXPECT_NE (now, shown) << "the field shows " << notch.db << " dB before the next notch";
        shown = now;
    }
}

TEST_F (LiveInput, AMenuPickTakesEffectWithoutAnotherMotion)
{
    auto* menu = findControl<VSTGUI::COptionMenu> (editor, tolvane::Band1_Type);
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getNbEntries (), 7);
    const VSTGUI::CPoint at = centreInWindow (menu);
    pointerTo (at);
    settle ();
    button (Button1, true);
    button (Button1, false);
    settle ();
    ASSERT_TRUE (menu->isPopupOpen ());
    // The list's rows below the menu, or above it where the frame ends first (as the menu places it).
    const double rowHeight = std::max (16., menu->getFont () ? menu->getFont ()->getSize () + 8. : 16.);
    const double height = menu->getViewSize ().getHeight ();
    const double listHeight = rowHeight * menu->getNbEntries ();
    double listTop = at.y + height / 2.;
    if (listTop + listHeight > editor->getFrame ()->getViewSize ().bottom)
        listTop = at.y - height / 2. - listHeight;
    pointerTo (VSTGUI::CPoint (at.x, listTop + rowHeight * 6.5)); // "High Pass"
    settle ();
    button (Button1, true);
    button (Button1, false);
    settle (); // and no further motion
    EXPECT_FALSE (menu->isPopupOpen ());
    EXPECT_NEAR (controller->getParamNormalized (tolvane::Band1_Type), 1., 1e-9);
    EXPECT_EQ (parameterText (tolvane::Band1_Type), "High Pass");
    EXPECT_EQ (handler.openEdits (), 0);
}

// A round trip of the editor's own outside its event handler (a resize: it waits for the server)
// reads the events waiting on the connection into Xlib's queue, where the descriptor no longer
// shows them. They are handled before the run loop goes idle, with no timer firing.
TEST_F (LiveInput, EventsReadByAResizeAreHandledWithoutATimer)
{
    auto* bypass = findControl (editor, tolvane::Bypass);
    ASSERT_NE (bypass, nullptr);
    const VSTGUI::CPoint at = centreInWindow (bypass);
    pointerTo (at);
    settle ();
    freezeTimers ();
    button (Button1, true);
    button (Button1, false);
    XSync (display, False); // both wait on the editor's connection
    auto* window = editor->getPlatformFrame ();
    ASSERT_TRUE (window->setSize (VSTGUI::CRect (0., 0., 901., 525.)));
    for (int pass = 0; pass < 10 && loop.pump (0) > 0; ++pass)
    {
    }
    EXPECT_EQ (controller->getParamNormalized (tolvane::Bypass), 1.);
    EXPECT_EQ (XEventsQueued (window->getDisplay (), QueuedAlready), 0);
}

} // namespace
} // namespace editortest
