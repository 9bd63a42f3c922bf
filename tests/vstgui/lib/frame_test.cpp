// The frame: knob mode from its editor, the focus view, and the zoom of the whole tree.

#include "testsupport.h"
#include "vstgui/lib/cframe.h"
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

// Each case builds a frame around a fresh editor made from editorMode, except -2, which gives the
// frame no editor at all. The frame's knob mode must equal expected: -2 and -1 both give
// kCircularMode, and every other mode passes through unchanged.
TEST (FrameKnobMode, ComesFromTheEditorWithTheDefaultForMinusOne)
{
    struct Case
    {
        int32_t editorMode; // -2: no editor at all
        int32_t expected;
    };
    const Case cases[] = {{-2, kCircularMode},  {-1, kCircularMode},      {kLinearMode, kLinearMode},
                          {kCircularMode, kCircularMode}, {kRelativCircularMode, kRelativCircularMode}};
    for (const auto& c : cases)
    {
        // The editor is declared before the frame's holder, so the holder is destroyed first and
        // the frame never keeps a pointer to a dead editor across iterations.
        KnobModeEditor editor (c.editorMode);
        auto frame = owned (new CFrame (CRect (0, 0, 10, 10), c.editorMode == -2 ? nullptr : &editor));
        EXPECT_EQ (frame->getKnobMode (), c.expected) << "editor mode " << c.editorMode;
    }
}

namespace {
// Appends "take <name>" or "loose <name>" to a log shared by several views, so a test can check
// the order of focus calls across views.
class FocusLog : public CView
{
public:
    FocusLog (const CRect& r, std::vector<std::string>& log, const char* name) : CView (r), log (log), name (name) {}
    void takeFocus () override { log.push_back (std::string ("take ") + name); }
    void looseFocus () override { log.push_back (std::string ("loose ") + name); }
    // A reference to a vector owned by the test; the test declares the log before the frame so it
    // outlives the views that write into it.
    std::vector<std::string>& log;
    // Only the pointer is kept; the tests pass string literals, which live for the whole run.
    const char* name;
};
} // namespace

// Setting a twice, then b, must log exactly "take a", "loose a", "take b". Repeating the current
// focus view causes no calls, and a switch tells the old view before the new one.
TEST (FrameFocus, SwitchingTellsTheOldViewFirstAndIgnoresStrangers)
{
    std::vector<std::string> log;
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    // The test never deletes these views; it hands them to the frame through addView.
    auto* a = new FocusLog (CRect (0, 0, 10, 10), log, "a");
    auto* b = new FocusLog (CRect (20, 0, 30, 10), log, "b");
    frame->addView (a);
    frame->addView (b);
    frame->setFocusView (a);
    frame->setFocusView (a);
    frame->setFocusView (b);
    EXPECT_EQ (frame->getFocusView (), b);
    EXPECT_EQ (log, (std::vector<std::string> {"take a", "loose a", "take b"}));

    // This view was never added to the frame, so setFocusView must leave the focus on b; only the
    // focus view is checked here, not the log.
    auto stranger = makeOwned<CView> (CRect (0, 0, 5, 5)); // not in this frame
    frame->setFocusView (stranger);
    EXPECT_EQ (frame->getFocusView (), b);
}

// The focused view is a grandchild of the frame. Removing its container must still clear the focus
// and tell the view it lost focus.
TEST (FrameFocus, RemovingTheFocusViewClearsTheFocus)
{
    std::vector<std::string> log;
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    auto* panel = new CViewContainer (CRect (0, 0, 50, 50));
    auto* a = new FocusLog (CRect (0, 0, 10, 10), log, "a");
    panel->addView (a);
    frame->addView (panel);
    frame->setFocusView (a);
    frame->removeView (panel);
    EXPECT_EQ (frame->getFocusView (), nullptr);
    EXPECT_EQ (log, (std::vector<std::string> {"take a", "loose a"}));
}

TEST (FrameFocus, KeysGoToTheFocusViewThenItsParents)
{
    // Counts each key event and marks it consumed only when consume is set, so a test can choose
    // whether the event stops here.
    struct KeyView : CView
    {
        using CView::CView;
        void onKeyboardEvent (KeyboardEvent& e) override
        {
            ++seen;
            e.consumed = consume;
        }
        bool consume {false};
        int seen {0};
    };
    // Always consumes, so an event that reaches it goes no further up.
    struct KeyContainer : CViewContainer
    {
        using CViewContainer::CViewContainer;
        void onKeyboardEvent (KeyboardEvent& e) override
        {
            ++seen;
            e.consumed = true;
        }
        int seen {0};
    };
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    auto* panel = new KeyContainer (CRect (0, 0, 50, 50));
    auto* view = new KeyView (CRect (0, 0, 10, 10));
    panel->addView (view);
    frame->addView (panel);

    // With no focus view the key goes nowhere: it stays unconsumed and the view's count stays 0.
    auto unfocused = keyDown (VirtualKey::Up);
    frame->platformOnEvent (unfocused);
    EXPECT_FALSE (unfocused.consumed);
    EXPECT_EQ (view->seen, 0);

    frame->setFocusView (view);
    // The view sees the key but does not consume it, so it passes to the parent panel, which does:
    // view 1, panel 1, consumed.
    auto bubbling = keyDown (VirtualKey::Up);
    frame->platformOnEvent (bubbling);
    EXPECT_TRUE (bubbling.consumed);
    EXPECT_EQ (view->seen, 1);
    EXPECT_EQ (panel->seen, 1);

    // Now the view consumes the key, so the panel never sees it: view 2, panel still 1.
    view->consume = true;
    auto stopped = keyDown (VirtualKey::Down);
    frame->platformOnEvent (stopped);
    EXPECT_EQ (view->seen, 2);
    EXPECT_EQ (panel->seen, 1);
}

TEST (FrameZoom, ScalesSizeInputAndConversions)
{
    RecordingPlatformFrame platform;
    auto frame = owned (new CFrame (CRect (0, 0, 400, 300), nullptr));
    frame->open (&platform);
    auto* target = new MouseRecorderView (CRect (100, 100, 150, 120));
    frame->addView (target);

    // Each zoom differs from the one before (starting from 1.0), so every setZoom is a real
    // change; ending at 1.0 brings the frame back to its unzoomed size.
    const double zooms[] = {0.5, 1.5, 2.0, 1.0};
    for (double zoom : zooms)
    {
        ASSERT_TRUE (frame->setZoom (zoom));
        EXPECT_EQ (frame->getZoom (), zoom);
        // The view size is the 400 x 300 design size times the zoom, e.g. zoom 1.5 gives (0, 0,
        // 600, 450).
        EXPECT_EQ (frame->getViewSize (), CRect (0, 0, 400 * zoom, 300 * zoom));
        EXPECT_EQ (platform.size, frame->getViewSize ());

        target->points.clear ();
        // Device coordinates are design coordinates times the zoom, e.g. zoom 0.5 gives (55,
        // 52.5). The target must still receive (110, 105), so the frame divides out the zoom
        // before dispatching.
        CPoint device (110 * zoom, 105 * zoom); // (110, 105) at zoom 1
        frame->platformOnMouseDown (device, kLButton);
        frame->platformOnMouseUp (device, kLButton);
        // Both the mouse down and the mouse up must reach the target.
        ASSERT_EQ (target->points.size (), 2u) << "zoom " << zoom;
        EXPECT_NEAR (target->points[0].x, 110., 1e-9);
        EXPECT_NEAR (target->points[0].y, 105., 1e-9);

        // The target's bottom-right corner (150, 120) maps to the frame times the zoom, e.g. (300,
        // 240) at zoom 2.
        CPoint p (150, 120);
        target->localToFrame (p);
        EXPECT_NEAR (p.x, 150 * zoom, 1e-9);
        EXPECT_NEAR (p.y, 120 * zoom, 1e-9);
    }
    // One resize reaches the platform frame for each of the four zoom changes.
    EXPECT_EQ (platform.resizes, 4);
}

// Zero, negative, NaN and infinite zooms must all fail and leave both the zoom at 1 and the size
// at 400 x 300. The frame is never opened here.
TEST (FrameZoom, RejectsZoomsThatAreNotPositive)
{
    auto frame = owned (new CFrame (CRect (0, 0, 400, 300), nullptr));
    for (double bad : {0.0, -1.0, std::nan (""), std::numeric_limits<double>::infinity ()})
    {
        EXPECT_FALSE (frame->setZoom (bad));
        EXPECT_EQ (frame->getZoom (), 1.0);
        EXPECT_EQ (frame->getViewSize (), CRect (0, 0, 400, 300));
    }
}

TEST (FrameLifetime, CloseRemovesEveryViewAndDropsTheWindow)
{
    RecordingPlatformFrame platform;
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    frame->open (&platform);
    frame->addView (new CView (CRect (0, 0, 10, 10)));
    frame->close ();
    EXPECT_EQ (frame->getNbViews (), 0u);
    EXPECT_EQ (frame->getPlatformFrame (), nullptr);
    // After close there is no platform frame, so invalid() must add nothing to the platform's
    // list.
    const size_t before = platform.invalidated.size ();
    frame->invalid ();
    EXPECT_EQ (platform.invalidated.size (), before);
}
