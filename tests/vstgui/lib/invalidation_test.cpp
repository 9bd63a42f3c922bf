// Invalidation: what a view marks for redraw reaches the frame as device-pixel areas (through
// nested offsets and the zoom); dirty views become invalid areas on the frame's idle.

#include "testsupport.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/ccontrol.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

namespace {
// A 300 x 200 frame opened on a recording platform, holding a panel at (100, 50) that holds a view
// at (10, 20, 30, 25) in the panel's coordinates.
struct FrameWithPanel : ::testing::Test
{
    FrameWithPanel ()
    {
        frame = owned (new CFrame (CRect (0, 0, 300, 200), nullptr));
        frame->open (&platform);
        panel = new CViewContainer (CRect (100, 50, 200, 150));
        view = new CView (CRect (10, 20, 30, 25));
        panel->addView (view);
        frame->addView (panel);
        // Adding the views marks areas. Draining them here and clearing the platform log lets each
        // test start with nothing pending.
        frame->takeDirtyRects ();
        platform.invalidated.clear ();
    }
    RecordingPlatformFrame platform;
    SharedPointer<CFrame> frame;
    // Raw pointers into the tree; the frame holds these views once they are added.
    CViewContainer* panel;
    CView* view;
};
} // namespace

// The view's local (10, 20, 30, 25) plus the panel origin (100, 50) gives (110, 70, 130, 75) in
// the frame. The same rectangle reaches the platform, and a second take finds the list drained.
TEST_F (FrameWithPanel, NestedViewInvalidatesItsFrameArea)
{
    view->invalid ();
    const auto rects = frame->takeDirtyRects ();
    ASSERT_EQ (rects.size (), 1u);
    EXPECT_EQ (rects[0], CRect (110, 70, 130, 75));
    ASSERT_EQ (platform.invalidated.size (), 1u);
    EXPECT_EQ (platform.invalidated[0], rects[0]);
    EXPECT_TRUE (frame->takeDirtyRects ().empty ());
}

TEST_F (FrameWithPanel, ZoomScalesTheInvalidArea)
{
    // The zoom change marks an area of its own, which is drained first. The view's area is then
    // doubled: (110, 70, 130, 75) becomes (220, 140, 260, 150).
    frame->setZoom (2.);
    frame->takeDirtyRects ();
    view->invalid ();
    const auto rects = frame->takeDirtyRects ();
    ASSERT_EQ (rects.size (), 1u);
    EXPECT_EQ (rects[0], CRect (220, 140, 260, 150));
}

TEST_F (FrameWithPanel, AreasOutsideTheParentAreCutAndOverlapsMerge)
{
    // The rectangles are given in the panel's coordinates. (90, 90, 120, 120) becomes (190, 140,
    // 220, 170) in the frame and is cut to the panel's bounds (100, 50, 200, 150), leaving (190,
    // 140, 200, 150). The two overlapping squares merge into (0, 0, 15, 15), which becomes (100,
    // 50, 115, 65).
    view->invalidRect (CRect (90, 90, 120, 120)); // sticks out of the panel (100 x 100)
    view->invalidRect (CRect (0, 0, 10, 10));
    view->invalidRect (CRect (5, 5, 15, 15)); // overlaps the previous one
    auto rects = frame->takeDirtyRects ();
    ASSERT_EQ (rects.size (), 2u);
    EXPECT_EQ (rects[0], CRect (190, 140, 200, 150));
    EXPECT_EQ (rects[1], CRect (100, 50, 115, 65));
}

// Hiding the panel marks its own area, so the list is drained before the hidden view invalidates;
// that invalidation must add nothing.
TEST_F (FrameWithPanel, HiddenOrDetachedViewsInvalidateNothing)
{
    panel->setVisible (false);
    frame->takeDirtyRects ();
    view->invalid ();
    EXPECT_TRUE (frame->takeDirtyRects ().empty ());

    auto loose = makeOwned<CView> (CRect (0, 0, 10, 10));
    loose->invalid (); // no parent, no frame: nothing happens
    auto looseContainer = makeOwned<CViewContainer> (CRect (0, 0, 50, 50));
    auto* inner = new CView (CRect (0, 0, 5, 5));
    looseContainer->addView (inner);
    // The container was never added to a frame, so its child is not attached, and invalidating it
    // reaches no frame either.
    EXPECT_FALSE (inner->isAttached ());
    inner->invalid ();
    EXPECT_TRUE (frame->takeDirtyRects ().empty ());
}

// idle only marks views that are dirty. Nothing is dirty at first. After setDirty(true), idle
// marks the view's frame area (110, 70, 130, 75). After setDirty(false), idle marks nothing again.
TEST_F (FrameWithPanel, IdleTurnsDirtyViewsIntoInvalidAreasUntilTheyAreDrawn)
{
    frame->idle ();
    EXPECT_TRUE (frame->takeDirtyRects ().empty ());
    view->setDirty (true);
    frame->idle ();
    auto rects = frame->takeDirtyRects ();
    ASSERT_EQ (rects.size (), 1u);
    EXPECT_EQ (rects[0], CRect (110, 70, 130, 75));
    view->setDirty (false);
    frame->idle ();
    EXPECT_TRUE (frame->takeDirtyRects ().empty ());
}

TEST (ControlDirty, OldValueRecordsTheValueLastDrawn)
{
    auto control = makeOwned<CControl> (CRect (0, 0, 10, 10));
    // Clearing the dirty flag records the current value as the old value.
    control->setDirty (false);
    EXPECT_FALSE (control->isDirty ());
    EXPECT_EQ (control->getOldValue (), control->getValue ());

    control->setValue (0.25f); // a value change alone makes the control dirty
    EXPECT_TRUE (control->isDirty ());
    // The old value still holds the value last drawn, 0, while the new value is pending.
    EXPECT_EQ (control->getOldValue (), 0.f);
    control->setDirty (false);
    // Clearing the dirty flag copies the current value, 0.25, into the old value.
    EXPECT_EQ (control->getOldValue (), 0.25f);
    EXPECT_FALSE (control->isDirty ());

    control->setDirty (true); // spoils the old value so the control is drawn again
    EXPECT_TRUE (control->isDirty ());
    EXPECT_NE (control->getOldValue (), control->getValue ());
}
