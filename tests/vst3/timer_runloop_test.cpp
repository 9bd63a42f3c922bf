// Timers on the module's run loop: dormant without one, started when one appears, moved when
// the active one goes, host run loop preferred, stopped for good.

#include "fakes.h"

#include "base/source/modulerunloop.h"
#include "base/source/timer.h"
#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

namespace vst3test {
namespace {

// Counts every tick; with stopInside set it stops its own timer from inside the tick, which lets a
// test check that a timer can unregister itself while it is being fired.
struct CountingCallback : ITimerCallback
{
    void onTimer (Timer* timer) override
    {
        ++ticks;
        if (stopInside)
            timer->stop ();
    }
    int ticks = 0;
    bool stopInside = false;
};

class TimerOnRunLoop : public ::testing::Test
{
protected:
    // The timer reference is dropped first, so its last release unregisters it while the fake
    // loops still exist. The host loop and the editors are then cleared, because holder is the
    // process-wide instance and would otherwise carry state into the next test.
    ~TimerOnRunLoop () override
    {
        timer = nullptr;
        holder.setHostRunLoop (nullptr);
        for (auto* loop : {&editorA, &editorB, &editorB})
            holder.editorDetached (loop);
    }

    // Pumps every fake loop, so a test can show that no loop fired the timer, whichever one might
    // hold it.
    void pumpAll ()
    {
        editorA.pump ();
        editorB.pump ();
        hostLoop.pump ();
    }

    // A reference to the single module-wide instance, not a per-test copy; all tests share it.
    Linux::ModuleRunLoop& holder = Linux::ModuleRunLoop::instance ();
    // The fake loops record registered timers with their intervals in timers and fire them only on
    // pump(); queries counts how often a loop was asked something.
    PumpedRunLoop editorA, editorB, hostLoop;
    CountingCallback callback;
    IPtr<Timer> timer;
};

TEST_F (TimerOnRunLoop, CreationRefusesNoCallbackAndZeroInterval)
{
    // A null callback or an interval of 0 makes create return null, so nothing is registered.
    EXPECT_EQ (Timer::create (nullptr, 10), nullptr);
    EXPECT_EQ (Timer::create (&callback, 0), nullptr);
}

TEST_F (TimerOnRunLoop, DormantTimerStartsWhenAnEditorOpens)
{
    // owned adopts the creation reference. With no run loop yet, the timer is already counted as a
    // client, but pumping any loop gives 0 ticks.
    timer = owned (Timer::create (&callback, 30));
    ASSERT_TRUE (timer);
    EXPECT_EQ (holder.clientCount (), 1u);
    pumpAll ();
    EXPECT_EQ (callback.ticks, 0);

    // Attaching the first editor makes its loop active, and the dormant timer is registered there
    // with its interval of 30 unchanged.
    holder.editorAttached (&editorA);
    ASSERT_EQ (editorA.timers.size (), 1u);
    EXPECT_EQ (editorA.timers[0].interval, 30u);
    editorA.pump ();
    EXPECT_EQ (callback.ticks, 1);
}

TEST_F (TimerOnRunLoop, TimerFollowsTheEarliestOpenEditor)
{
    // Editor A is active before the timer exists, so the timer registers on A at once; attaching B
    // later does not move it.
    holder.editorAttached (&editorA);
    timer = owned (Timer::create (&callback, 1));
    holder.editorAttached (&editorB);
    EXPECT_EQ (editorA.timers.size (), 1u);
    EXPECT_TRUE (editorB.timers.empty ());

    holder.editorDetached (&editorA); // moves to the editor still open
    EXPECT_TRUE (editorA.timers.empty ());
    ASSERT_EQ (editorB.timers.size (), 1u);
    editorB.pump ();
    EXPECT_EQ (callback.ticks, 1);

    // Detaching the last editor leaves no active loop, but the timer stays a client. Attaching A
    // again registers it on A without any call on the timer.
    holder.editorDetached (&editorB); // none left: dormant, still alive
    EXPECT_TRUE (editorB.timers.empty ());
    EXPECT_EQ (holder.activeRunLoop (), nullptr);
    EXPECT_EQ (holder.clientCount (), 1u);

    holder.editorAttached (&editorA);
    EXPECT_EQ (editorA.timers.size (), 1u);
}

TEST_F (TimerOnRunLoop, HostRunLoopIsPreferredOverEditors)
{
    holder.editorAttached (&editorA);
    timer = owned (Timer::create (&callback, 5));
    // Setting a host loop moves the timer off editor A, although A is still open.
    holder.setHostRunLoop (&hostLoop);
    EXPECT_TRUE (editorA.timers.empty ());
    EXPECT_EQ (hostLoop.timers.size (), 1u);
    holder.editorDetached (&editorA); // the host's loop stays
    EXPECT_EQ (hostLoop.timers.size (), 1u);
    holder.editorAttached (&editorB);
    // Clearing the host loop falls back to the editor still attached, here B.
    holder.setHostRunLoop (nullptr); // back to the open editor
    EXPECT_TRUE (hostLoop.timers.empty ());
    EXPECT_EQ (editorB.timers.size (), 1u);
}

TEST_F (TimerOnRunLoop, StopEndsTicksEverywhere)
{
    holder.editorAttached (&editorA);
    timer = owned (Timer::create (&callback, 1));
    // stop removes the timer from the active loop and from the client list (count 0). Attaching B
    // afterwards does not revive it, so pumping gives no ticks.
    timer->stop ();
    EXPECT_TRUE (editorA.timers.empty ());
    EXPECT_EQ (holder.clientCount (), 0u);
    holder.editorAttached (&editorB);
    pumpAll ();
    EXPECT_EQ (callback.ticks, 0);
    timer->stop (); // twice is harmless
}

TEST_F (TimerOnRunLoop, StopInsideTheCallback)
{
    holder.editorAttached (&editorA);
    callback.stopInside = true;
    timer = owned (Timer::create (&callback, 1));
    // The first pump ticks once, and the callback stops the timer; the second pump finds nothing
    // registered, so ticks stays 1.
    editorA.pump ();
    editorA.pump ();
    EXPECT_EQ (callback.ticks, 1);
    EXPECT_TRUE (editorA.timers.empty ());
}

TEST_F (TimerOnRunLoop, LastReleaseUnregisters)
{
    holder.editorAttached (&editorA);
    timer = owned (Timer::create (&callback, 1));
    // Dropping the only reference unregisters the timer from A and from the client list without an
    // explicit stop.
    timer = nullptr;
    EXPECT_TRUE (editorA.timers.empty ());
    EXPECT_EQ (holder.clientCount (), 0u);
}

TEST_F (TimerOnRunLoop, UnknownAndNullRunLoopsAreIgnoredAndNeverQueried)
{
    timer = owned (Timer::create (&callback, 1));
    // A null attach and the detach of a never-attached loop are both ignored, so the active loop
    // stays null.
    holder.editorAttached (nullptr);
    holder.editorDetached (&editorB);
    EXPECT_EQ (holder.activeRunLoop (), nullptr);
    holder.editorAttached (&editorA);
    // Attaches are counted per loop: A stays active after one detach and goes only after the
    // second. queries staying 0 shows that none of these calls asked anything of the fake loop.
    holder.editorAttached (&editorA); // two editors on one run loop
    holder.editorDetached (&editorA);
    EXPECT_EQ (holder.activeRunLoop (), &editorA);
    holder.editorDetached (&editorA);
    EXPECT_EQ (holder.activeRunLoop (), nullptr);
    EXPECT_EQ (editorA.queries, 0);
}

} // namespace
} // namespace vst3test
