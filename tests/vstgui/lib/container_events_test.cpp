// Mouse and wheel routing through nested containers: the top-most enabled, visible child under the
// point gets the press in its parent's coordinates, and keeps the drag until the release.

#include "testsupport.h"
#include "vstgui/lib/cframe.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

namespace {

/// frame 200x200 > panel at (50, 40) size 100x100 > two overlapping recorders.
struct NestedTree : ::testing::Test
{
    // In frame coordinates the panel spans 50..150 by 40..140. lower spans 60..110 by 50..100,
    // upper spans 80..130 by 70..120, and they overlap on 80..110 by 70..100. upper is added
    // second, so it is the later child.
    NestedTree ()
    {
        frame = owned (new CFrame (CRect (0, 0, 200, 200), nullptr));
        panel = new CViewContainer (CRect (50, 40, 150, 140));
        lower = new MouseRecorderView (CRect (10, 10, 60, 60));
        upper = new MouseRecorderView (CRect (30, 30, 80, 80));
        panel->addView (lower);
        panel->addView (upper);
        frame->addView (panel);
    }

    SharedPointer<CFrame> frame;
    CViewContainer* panel;
    MouseRecorderView* lower;
    MouseRecorderView* upper;
};

} // namespace

TEST_F (NestedTree, PressReachesTopMostChildInItsParentsCoordinates)
{
    // expected is a pointer to a fixture member, so the table can name the receiving view before
    // the fixture exists. local is the press point in the panel's coordinates, e.g. (85, 75) -
    // (50, 40) = (35, 35).
    struct Case
    {
        CPoint where;
        MouseRecorderView* NestedTree::*expected;
        CPoint local;
    };
    const Case cases[] = {
        {{85, 75}, &NestedTree::upper, {35, 35}},  // overlap: the later (upper) child wins
        {{65, 55}, &NestedTree::lower, {15, 15}},  // only the lower child
        {{125, 115}, &NestedTree::upper, {75, 75}} // only the upper child
    };
    for (const auto& c : cases)
    {
        lower->points.clear ();
        upper->points.clear ();
        CPoint where (c.where);
        EXPECT_EQ (frame->platformOnMouseDown (where, kLButton), kMouseEventHandled);
        CPoint up (c.where);
        frame->platformOnMouseUp (up, kLButton);
        MouseRecorderView* target = this->*c.expected;
        // Two points recorded: the press and the release.
        ASSERT_EQ (target->points.size (), 2u);
        EXPECT_EQ (target->points[0], c.local);
        MouseRecorderView* other = target == upper ? lower : upper;
        EXPECT_TRUE (other->points.empty ());
    }
}

TEST_F (NestedTree, PressOutsideEveryChildIsNotHandled)
{
    // (10, 10) is outside the panel. (55, 45) is inside the panel at (5, 5), but before lower
    // starts at 10, and the panel itself does not handle the press.
    CPoint where (10, 10);
    EXPECT_EQ (frame->platformOnMouseDown (where, kLButton), kMouseEventNotHandled);
    CPoint inPanelGap (55, 45);
    EXPECT_EQ (frame->platformOnMouseDown (inPanelGap, kLButton), kMouseEventNotHandled);
}

TEST_F (NestedTree, HiddenOrDisabledChildLetsThePressThroughToTheOneBelow)
{
    // Pass 0 hides upper; pass 1 shows it but disables its mouse. In both passes the press in the
    // overlap reaches lower alone.
    for (int hide = 0; hide < 2; ++hide)
    {
        upper->setVisible (hide == 0 ? false : true);
        upper->setMouseEnabled (hide == 0 ? true : false);
        lower->log.clear ();
        upper->log.clear ();
        CPoint where (85, 75);
        frame->platformOnMouseDown (where, kLButton);
        EXPECT_TRUE (upper->log.empty ());
        ASSERT_EQ (lower->log.size (), 1u);
    }
}

TEST_F (NestedTree, DragStaysWithThePressedViewOutsideItsRectangle)
{
    // Pressed on lower; the move and release far outside every view still go to lower. The move
    // arrives in panel coordinates: (195 - 50, 5 - 40) = (145, -35).
    CPoint down (65, 55);
    frame->platformOnMouseDown (down, kLButton);
    CPoint farAway (195, 5);
    frame->platformOnMouseMoved (farAway, kLButton);
    frame->platformOnMouseUp (farAway, kLButton);
    EXPECT_EQ (lower->log, (std::vector<std::string> {"down", "moved", "up"}));
    EXPECT_EQ (lower->points[1], CPoint (145, -35));
    // After the release, a move over the upper view is a hover of that view, not of the dragged one.
    CPoint overUpper (125, 115);
    frame->platformOnMouseMoved (overUpper, kLButton);
    // lower's log stays at three entries, so the capture ended with the release.
    EXPECT_EQ (lower->log.size (), 3u);
    EXPECT_EQ (upper->log, (std::vector<std::string> {"moved"}));
}

TEST_F (NestedTree, MoveWithoutADragReachesTheTopMostViewUnderThePointerWithModifiersOnly)
{
    struct Case
    {
        CPoint where;
        MouseRecorderView* NestedTree::*expected;
        CPoint local;
    };
    const Case cases[] = {
        {{85, 75}, &NestedTree::upper, {35, 35}},
        {{65, 55}, &NestedTree::lower, {15, 15}},
    };
    for (const auto& c : cases)
    {
        lower->log.clear ();
        upper->log.clear ();
        MouseRecorderView* target = this->*c.expected;
        target->points.clear ();
        target->movedButtons.clear ();
        CPoint where (c.where);
        // kLButton is passed with no drag in progress, and the view sees only the modifier:
        // movedButtons holds kShift alone.
        EXPECT_EQ (frame->platformOnMouseMoved (where, CButtonState (kLButton | kShift)), kMouseEventHandled);
        ASSERT_EQ (target->log, (std::vector<std::string> {"moved"}));
        EXPECT_EQ (target->points[0], c.local);
        EXPECT_EQ (static_cast<uint32_t> (target->movedButtons[0]), static_cast<uint32_t> (kShift));
        MouseRecorderView* other = target == upper ? lower : upper;
        EXPECT_TRUE (other->log.empty ());
    }
    CPoint nowhere (10, 10);
    // A move over no child is not handled.
    EXPECT_EQ (frame->platformOnMouseMoved (nowhere, CButtonState ()), kMouseEventNotHandled);
}

TEST_F (NestedTree, ViewThatNeedsNoFollowUpGetsNoMovesOrUp)
{
    // This result passes back to the frame's caller unchanged, and the container does not keep
    // lower as the pressed view.
    lower->downResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    CPoint where (65, 55);
    EXPECT_EQ (frame->platformOnMouseDown (where, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->platformOnMouseMoved (where, kLButton);
    frame->platformOnMouseUp (where, kLButton);
    // No drag follows: the move is a hover (no buttons) and the release goes nowhere.
    EXPECT_EQ (lower->log, (std::vector<std::string> {"down", "moved"}));
    EXPECT_EQ (lower->movedButtons[0].getButtonState (), 0u);
}

TEST_F (NestedTree, CancelGoesToThePressedViewAndEndsTheDrag)
{
    CPoint where (65, 55);
    frame->platformOnMouseDown (where, kLButton);
    // The cancel reaches lower and ends the capture, so the release that follows is not delivered
    // and the log has no "up".
    EXPECT_EQ (frame->platformOnMouseCancel (), kMouseEventHandled);
    frame->platformOnMouseUp (where, kLButton);
    EXPECT_EQ (lower->log, (std::vector<std::string> {"down", "cancel"}));
}

TEST_F (NestedTree, RemovingThePressedViewDuringADragDropsTheCapture)
{
    CPoint where (65, 55);
    frame->platformOnMouseDown (where, kLButton);
    // Removing the pressed child clears the panel's pressed view at once, so the following move
    // and release cannot reach it; one child remains.
    panel->removeView (lower);
    EXPECT_EQ (panel->getMouseDownView (), nullptr);
    frame->platformOnMouseMoved (where, kLButton); // must not reach the deleted view
    frame->platformOnMouseUp (where, kLButton);
    EXPECT_EQ (panel->getNbViews (), 1u);
}

TEST_F (NestedTree, WheelGoesToTheViewUnderThePointerInLocalCoordinates)
{
    // The position is in frame coordinates. During dispatch it is converted to lower's local (15,
    // 15), which lower records, and lower consumes the event.
    MouseWheelEvent wheel;
    wheel.mousePosition = CPoint (65, 55);
    wheel.deltaY = 1.;
    frame->platformOnEvent (wheel);
    EXPECT_TRUE (wheel.consumed);
    ASSERT_EQ (lower->points.size (), 1u);
    EXPECT_EQ (lower->points[0], CPoint (15, 15));
    EXPECT_EQ (wheel.mousePosition, CPoint (65, 55)); // restored for the caller

    MouseWheelEvent nowhere;
    // (5, 5) lies outside the panel, so no view takes the event.
    nowhere.mousePosition = CPoint (5, 5);
    frame->platformOnEvent (nowhere);
    EXPECT_FALSE (nowhere.consumed);
}

TEST_F (NestedTree, LocalAndFrameCoordinatesConvertBothWays)
{
    CPoint p (15, 15); // in the panel's coordinates (lower's parent)
    // Adds the panel's offset (50, 40); frameToLocal subtracts it again.
    lower->localToFrame (p);
    EXPECT_EQ (p, CPoint (65, 55));
    lower->frameToLocal (p);
    EXPECT_EQ (p, CPoint (15, 15));
}

TEST (ViewContainer, AddRefusesNullAndViewsThatAlreadyHaveAParent)
{
    auto a = makeOwned<CViewContainer> (CRect (0, 0, 10, 10));
    auto b = makeOwned<CViewContainer> (CRect (0, 0, 10, 10));
    auto* child = new CView (CRect (0, 0, 5, 5));
    // Null is refused. A child that already has a parent is refused by a second container, and its
    // parent stays a.
    EXPECT_FALSE (a->addView (nullptr));
    ASSERT_TRUE (a->addView (child));
    EXPECT_FALSE (b->addView (child));
    EXPECT_EQ (child->getParentView (), a.get ());
    EXPECT_TRUE (a->isChild (child));
    EXPECT_FALSE (b->isChild (child));
}

TEST (ViewContainer, ListenerHearsAttachRemoveAndDeleteInOrder)
{
    // Records each listener call in order. In viewWillDelete it unregisters itself, so the view
    // being deleted keeps no pointer to this stack object.
    struct Log : ViewListenerAdapter
    {
        void viewAttached (CView*) override { calls.push_back ("attached"); }
        void viewRemoved (CView*) override { calls.push_back ("removed"); }
        void viewWillDelete (CView* v) override
        {
            calls.push_back ("will delete");
            v->unregisterViewListener (this);
        }
        std::vector<std::string> calls;
    } log;
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    auto* view = new CView (CRect (0, 0, 10, 10));
    view->registerViewListener (&log);
    frame->addView (view);
    EXPECT_TRUE (view->isAttached ());
    frame->removeView (view);
    // "will delete" after "removed" shows that removeView also releases the view.
    EXPECT_EQ (log.calls, (std::vector<std::string> {"attached", "removed", "will delete"}));
}
