// The wheel-edit support: a burst of wheel steps is one edit that ends 500 ms after the last step.

#include "testsupport.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/platform/common/manualtimerfactory.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace VSTGUI::test;

namespace {
// Exposes the protected wheel-editing helpers: step is one wheel notch, endWheelGesture ends the
// gesture at once, and hasTimer shows whether the end-of-gesture timer exists.
class WheelControl : public CControl, public CMouseWheelEditingSupport
{
public:
    using CControl::CControl;
    void step () { onMouseWheelEditing (this); }
    void endWheelGesture () { invalidMouseWheelEditTimer (this); }
    bool hasTimer () const { return wheelEditTimer != nullptr; }
};

// timers is declared first, so it exists before control starts a timer and is destroyed only after
// control.
struct WheelEdit : ::testing::Test
{
    ManualTimerFactory timers;
    RecordingListener listener;
    SharedPointer<WheelControl> control {makeOwned<WheelControl> (CRect (0, 0, 10, 10), &listener)};
};
} // namespace

// Steps at 0, 499 and 998 ms each restart the 500 ms countdown, so one begin covers all three. The
// end comes at 1498 ms, exactly 500 ms after the last step, and the timer is gone afterwards.
TEST_F (WheelEdit, StepsLessThan500msApartFormOneEdit)
{
    control->step ();
    timers.advance (499);
    control->step ();
    timers.advance (499);
    control->step ();
    EXPECT_TRUE (control->isEditing ());
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin"}));
    timers.advance (499);
    EXPECT_TRUE (control->isEditing ());
    timers.advance (1);
    EXPECT_FALSE (control->isEditing ());
    EXPECT_FALSE (control->hasTimer ());
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "end"}));
    EXPECT_EQ (timers.getNbTimers (), 0u);
    timers.advance (2000); // a one-shot: nothing more happens
    EXPECT_EQ (listener.calls.size (), 2u);
}

// The second end finds no timer and sends nothing, and the stopped timer never fires later.
TEST_F (WheelEdit, ExplicitEndClosesTheGestureOnceAndStopsTheTimer)
{
    control->step ();
    control->endWheelGesture ();
    control->endWheelGesture ();
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "end"}));
    timers.advance (1000);
    EXPECT_EQ (listener.calls.size (), 2u);
}

// The step does not begin again the edit that was begun by hand, yet the wheel timer still ends it
// after 500 ms.
TEST_F (WheelEdit, AnEditAlreadyOpenIsNotOpenedAgain)
{
    control->beginEdit ();
    control->step ();
    timers.advance (500);
    EXPECT_EQ (listener.calls, (std::vector<std::string> {"begin", "end"}));
}

// A timer made with no factory installed does not run. At 100 ms, advancing 350 ms gives ticks at
// 100, 200 and 300. After setFireTime(10), 50 ms give five more, eight in all, and after stop
// there are none.
TEST (VSTGUITimer, FiresPeriodicallyAndNotWithoutAFactory)
{
    int ticks = 0;
    {
        auto idle = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++ticks; }, 100);
        EXPECT_FALSE (idle->isRunning ()); // no factory installed
    }
    ManualTimerFactory timers;
    auto timer = makeOwned<CVSTGUITimer> ([&] (CVSTGUITimer*) { ++ticks; }, 100);
    ASSERT_TRUE (timer->isRunning ());
    timers.advance (350);
    EXPECT_EQ (ticks, 3);
    timer->setFireTime (10);
    timers.advance (50);
    EXPECT_EQ (ticks, 8);
    EXPECT_TRUE (timer->stop ());
    timers.advance (500);
    EXPECT_EQ (ticks, 8);
}

TEST (VSTGUITimer, IdleViewsAreCalledWhileAttached)
{
    struct IdleView : CView
    {
        using CView::CView;
        void onIdle () override { ++calls; }
        int calls {0};
    };
    ManualTimerFactory timers;
    // idleRate is global, so it is saved here and restored at the end. 50 calls a second means one
    // every 20 ms, which is five in 100 ms.
    const uint32_t savedRate = CView::idleRate;
    CView::idleRate = 50; // every 20 ms
    auto frame = owned (new CFrame (CRect (0, 0, 100, 100), nullptr));
    auto* view = new IdleView (CRect (0, 0, 10, 10));
    view->setWantsIdle (true);
    timers.advance (100);
    EXPECT_EQ (view->calls, 0); // not attached yet
    frame->addView (view);
    timers.advance (100);
    EXPECT_EQ (view->calls, 5);
    // removeView with false keeps the view alive for the last check, so forget releases it. The
    // factory holds no timer afterwards.
    frame->removeView (view, false);
    timers.advance (100);
    EXPECT_EQ (view->calls, 5);
    EXPECT_EQ (timers.getNbTimers (), 0u);
    view->forget ();
    CView::idleRate = savedRate;
}
