/*
 * Tests RunLoop's timers and descriptor handlers through a handler that counts its calls and
 * references. Most cases run on a clock the test moves by hand, so pump(0) fires just the timers
 * due at that moment; the rest use the real clock and a pipe. They check intervals, late ticks,
 * re-registration, the reference each registration holds, changes made from inside a callback,
 * refused arguments, and a loop set not to answer queries.
 */
#include "host/runloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <unistd.h>

using namespace Steinberg;
using namespace vmeqhost;

namespace {

/// Counts its calls and references; runs an optional action from its callback.
class CountingHandler : public Linux::ITimerHandler, public Linux::IEventHandler
{
public:
    // The count goes up before the action runs, so an action that checks the count sees this call
    // included.
    void PLUGIN_API onTimer () override
    {
        ++timerCalls;
        if (action)
            action ();
    }
    void PLUGIN_API onFDIsSet (Linux::FileDescriptor fd) override
    {
        ++fdCalls;
        lastFd = fd;
        if (action)
            action ();
    }
    // Every query is refused; the tests use only the counts of addRef and release.
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return ++refs; }
    uint32 PLUGIN_API release () override { return --refs; }

    int timerCalls = 0;
    int fdCalls = 0;
    int lastFd = -1;
    // Starts at 1 for the test's own hold, so 1 means the loop holds no reference.
    int refs = 1;
    std::function<void ()> action;
};

/// A run loop on a clock the test moves by hand. The handlers are declared before the loop so
/// that they outlive the references it still holds when a test ends.
struct FakeClockLoop : ::testing::Test
{
    CountingHandler a, b;
    RunLoop::TimePoint now {};
    // The loop reads now through this lambda, so advance changes the time it sees at its next
    // pump.
    RunLoop loop {[this] { return now; }};
    void advance (int ms) { now += std::chrono::milliseconds (ms); }
};

} // namespace

TEST_F (FakeClockLoop, TimersFireAtTheirIntervals)
{
    ASSERT_EQ (loop.registerTimer (&a, 10), kResultOk);
    ASSERT_EQ (loop.registerTimer (&b, 25), kResultOk);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 0) << "a timer first fires one interval after registration";
    // Ten 5 ms steps reach 50 ms: a is due at 10, 20, 30, 40 and 50 (5 calls), b at 25 and 50 (2
    // calls).
    for (int i = 0; i < 10; ++i)
    {
        advance (5);
        loop.pump (0);
    }
    EXPECT_EQ (a.timerCalls, 5);
    EXPECT_EQ (b.timerCalls, 2);
}

TEST_F (FakeClockLoop, LateLoopFiresOnceAndSkipsMissedTicks)
{
    loop.registerTimer (&a, 10);
    // At 95 ms the ticks due at 10 through 90 give a single call, and the next tick is 105 rather
    // than 100.
    advance (95);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 1);
    advance (5);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 1) << "the next tick is one interval after the late one";
    advance (5);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 2);
}

TEST_F (FakeClockLoop, RegisteringAgainSetsTheNewInterval)
{
    loop.registerTimer (&a, 10);
    // Both registrations happen at time 0, so the first call is due at 40 ms, not 10.
    loop.registerTimer (&a, 40);
    EXPECT_EQ (loop.timerCount (), 1u);
    advance (30);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 0);
    advance (10);
    loop.pump (0);
    EXPECT_EQ (a.timerCalls, 1);
}

TEST_F (FakeClockLoop, RegistrationHoldsAReferenceUntilUnregistered)
{
    loop.registerTimer (&a, 10);
    // Registering takes one reference; unregistering a handler a second time gives kResultFalse
    // and releases nothing.
    EXPECT_EQ (a.refs, 2);
    EXPECT_EQ (loop.unregisterTimer (&a), kResultOk);
    EXPECT_EQ (a.refs, 1);
    EXPECT_EQ (loop.unregisterTimer (&a), kResultFalse);
    {
        RunLoop shortLived;
        shortLived.registerTimer (&a, 10);
        shortLived.registerEventHandler (&a, 0);
        // The timer and the event handler registrations each hold their own reference, on top of
        // the test's own.
        EXPECT_EQ (a.refs, 3);
    }
    EXPECT_EQ (a.refs, 1) << "a destroyed loop gives back what it still held";
}

TEST_F (FakeClockLoop, TimerMayUnregisterItselfAndOthersFromItsCallback)
{
    a.action = [&] {
        loop.unregisterTimer (&a);
        loop.unregisterTimer (&b);
    };
    loop.registerTimer (&a, 10);
    loop.registerTimer (&b, 10);
    advance (10);
    // pump returns the number of callbacks it made, which here is a's alone.
    EXPECT_EQ (loop.pump (0), 1);
    EXPECT_EQ (a.timerCalls, 1);
    EXPECT_EQ (b.timerCalls, 0) << "a timer removed during the pass is not called";
    EXPECT_EQ (loop.timerCount (), 0u);
    EXPECT_EQ (a.refs, 1);
}

TEST_F (FakeClockLoop, TimerRegisteredFromACallbackWaitsItsInterval)
{
    // b is registered at 10 ms, so it is first due at 20 ms and is not called in the same pass.
    a.action = [&] { loop.registerTimer (&b, 10); };
    loop.registerTimer (&a, 10);
    advance (10);
    loop.pump (0);
    EXPECT_EQ (b.timerCalls, 0);
    loop.unregisterTimer (&a);
    advance (10);
    loop.pump (0);
    EXPECT_EQ (b.timerCalls, 1);
}

TEST_F (FakeClockLoop, RefusesNullHandlersAndBadDescriptors)
{
    EXPECT_EQ (loop.registerTimer (nullptr, 10), kInvalidArgument);
    EXPECT_EQ (loop.unregisterTimer (nullptr), kInvalidArgument);
    EXPECT_EQ (loop.registerEventHandler (nullptr, 0), kInvalidArgument);
    EXPECT_EQ (loop.registerEventHandler (&a, -1), kInvalidArgument);
    // A handler that was never registered gets kResultFalse, not kInvalidArgument.
    EXPECT_EQ (loop.unregisterEventHandler (&a), kResultFalse);
    EXPECT_EQ (loop.timerCount () + loop.eventHandlerCount (), 0u);
}

TEST (RunLoop, CallsEventHandlerWhenItsDescriptorIsReadable)
{
    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    CountingHandler handler; // outlives the loop's reference
    RunLoop loop;
    ASSERT_EQ (loop.registerEventHandler (&handler, fds[0]), kResultOk);
    // No byte has been written yet, so the descriptor is not readable and no call is made.
    EXPECT_EQ (loop.pump (0), 0);
    char byte = 'x';
    ASSERT_EQ (write (fds[1], &byte, 1), 1);
    EXPECT_EQ (loop.pump (100), 1);
    EXPECT_EQ (handler.lastFd, fds[0]);
    // Reading the byte back is what keeps the next pump from calling the handler again.
    ASSERT_EQ (read (fds[0], &byte, 1), 1);
    EXPECT_EQ (loop.pump (0), 0) << "drained: not called again";

    handler.action = [&] { loop.unregisterEventHandler (&handler); };
    ASSERT_EQ (write (fds[1], &byte, 1), 1);
    EXPECT_EQ (loop.pump (100), 1);
    EXPECT_EQ (loop.pump (0), 0) << "unregistered from its own callback";
    EXPECT_EQ (handler.refs, 1);
    close (fds[0]);
    close (fds[1]);
}

TEST (RunLoop, PumpWaitsForTheNextTimerOnly)
{
    CountingHandler timer; // outlives the loop's reference
    RunLoop loop;
    loop.registerTimer (&timer, 5);
    // pump(1000) must come back once the 5 ms timer is due, not after a second.
    auto start = std::chrono::steady_clock::now ();
    while (timer.timerCalls == 0)
        loop.pump (1000);
    // 900 ms leaves a margin below the 1000 ms that a full wait would take.
    EXPECT_LT (std::chrono::steady_clock::now () - start, std::chrono::milliseconds (900));
    EXPECT_TRUE (loop.runUntil ([&] { return timer.timerCalls >= 3; }, 5000));
}

TEST (RunLoop, Ardour7LoopAnswersNoQueries)
{
    RunLoop loop;
    void* answer = nullptr;
    EXPECT_EQ (loop.queryInterface (Linux::IRunLoop_iid, &answer), kResultOk);
    // Gives back the reference the successful query handed out, so that no references are left
    // outstanding at the end.
    static_cast<FUnknown*> (answer)->release ();
    loop.setAnswersQueries (false);
    EXPECT_EQ (loop.queryInterface (Linux::IRunLoop_iid, &answer), kNoInterface);
    EXPECT_EQ (answer, nullptr);
    EXPECT_EQ (loop.outstandingReferences (), 0);
}
