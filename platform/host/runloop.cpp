/*
 * Implements a single-threaded Linux::IRunLoop. Plug-ins register descriptor watches and timers.
 * pump polls the descriptors for at most the time to the next due timer, then fires the timers
 * that are due. Watches and timers take ids from one nextId counter, so dispatch can find them
 * again after a callback has unregistered entries. runFor and runUntil repeat pump against the
 * clock, and queryInterface answers only while answersQueries is set.
 */
#include "host/runloop.h"

#include <algorithm>
#include <poll.h>

using namespace Steinberg;

namespace vmeqhost {

// Timer deadlines and run lengths follow the injected clock. The durations reported to
// callObserver use steady_clock directly.
RunLoop::RunLoop () : RunLoop ([] { return std::chrono::steady_clock::now (); }) {}

RunLoop::RunLoop (Clock c) : clock (std::move (c)) {}

RunLoop::~RunLoop () = default;

tresult PLUGIN_API RunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // A negative descriptor is refused. Registering the same handler and descriptor again answers
    // kResultOk with a single entry, while another descriptor adds a second watch.
    if (!handler || fd < 0)
        return kInvalidArgument;
    for (const auto& watch : watches)
        if (watch.handler == handler && watch.fd == fd)
            return kResultOk;
    watches.push_back ({nextId++, handler, fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (!handler)
        return kInvalidArgument;
    auto before = watches.size ();
    // Removes every watch of the handler whatever its descriptor, and answers kResultFalse when
    // there was none.
    watches.erase (std::remove_if (watches.begin (), watches.end (),
                                   [&] (const Watch& w) { return w.handler == handler; }),
                   watches.end ());
    return watches.size () < before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API RunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (!handler)
        return kInvalidArgument;
    auto interval = std::chrono::milliseconds (milliseconds);
    // Registering a known handler again replaces its interval and restarts its due time from now,
    // without adding a second timer.
    for (auto& timer : timers)
    {
        if (timer.handler == handler)
        {
            timer.interval = interval;
            timer.due = clock () + interval;
            return kResultOk;
        }
    }
    timers.push_back ({nextId++, handler, interval, clock () + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    if (!handler)
        return kInvalidArgument;
    auto before = timers.size ();
    timers.erase (std::remove_if (timers.begin (), timers.end (),
                                  [&] (const Timer& t) { return t.handler == handler; }),
                  timers.end ());
    return timers.size () < before ? kResultOk : kResultFalse;
}

int RunLoop::millisecondsToNextTimer () const
{
    // -1 means no timer, so pump waits the full time. Rounding up keeps poll from waking early:
    // 2.3 ms left gives 3. The cap keeps the result inside int.
    if (timers.empty ())
        return -1;
    auto now = clock ();
    auto next = timers.front ().due;
    for (const auto& timer : timers)
        next = std::min (next, timer.due);
    if (next <= now)
        return 0;
    auto wait = std::chrono::ceil<std::chrono::milliseconds> (next - now).count ();
    return static_cast<int> (std::min<long long> (wait, 1 << 30));
}

int RunLoop::dispatchDescriptors (int waitMs)
{
    // Descriptors and ids are copied before polling because callbacks may change watches. Without
    // descriptors, poll just sleeps waitMs, and a timeout or an error means no calls.
    std::vector<pollfd> fds;
    std::vector<long> ids;
    fds.reserve (watches.size ());
    for (const auto& watch : watches)
    {
        fds.push_back ({watch.fd, POLLIN, 0});
        ids.push_back (watch.id);
    }
    int ready = poll (fds.empty () ? nullptr : fds.data (), fds.size (), waitMs);
    if (ready <= 0)
        return 0;

    int calls = 0;
    for (size_t i = 0; i < fds.size (); ++i)
    {
        // A closed descriptor (POLLNVAL) is the plug-in's fault; calling it would only spin.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // The handler may have been unregistered by an earlier callback of this pass.
        auto it = std::find_if (watches.begin (), watches.end (), [&] (const Watch& w) { return w.id == ids[i]; });
        if (it == watches.end ())
            continue;
        // Holds a reference to the handler for the length of its callback.
        IPtr<Linux::IEventHandler> keep = it->handler;
        const auto start = std::chrono::steady_clock::now ();
        keep->onFDIsSet (fds[i].fd);
        // An interval of -1 tells the observer the call came from a descriptor.
        observe (keep.get (), -1, start);
        ++calls;
    }
    return calls;
}

int RunLoop::dispatchTimers ()
{
    // Each id is looked up again and the clock reread for every timer, since earlier callbacks may
    // remove timers or take time.
    std::vector<long> ids;
    ids.reserve (timers.size ());
    for (const auto& timer : timers)
        ids.push_back (timer.id);

    int calls = 0;
    for (long id : ids)
    {
        auto it = std::find_if (timers.begin (), timers.end (), [&] (const Timer& t) { return t.id == id; });
        auto now = clock ();
        if (it == timers.end () || it->due > now)
            continue;
        // Take a 100 ms interval due at 1000. At now 1050 it moves to 1100 and fires once; at now
        // 1250, 1100 has passed, so it moves to 1350.
        it->due += it->interval;
        if (it->due <= now)
            it->due = now + it->interval; // a late loop skips missed ticks instead of bursting
        IPtr<Linux::ITimerHandler> keep = it->handler;
        const long long intervalMs = it->interval.count ();
        const auto start = std::chrono::steady_clock::now ();
        keep->onTimer ();
        observe (keep.get (), intervalMs, start);
        ++calls;
    }
    return calls;
}

void RunLoop::observe (const void* handler, long long intervalMs, std::chrono::steady_clock::time_point start) const
{
    if (callObserver)
        callObserver (handler, intervalMs, std::chrono::steady_clock::now () - start);
}

int RunLoop::pump (int maxWaitMs)
{
    // A negative wait counts as 0. With 50 asked and a timer due in 20, poll waits 20.
    int wait = std::max (0, maxWaitMs);
    int toTimer = millisecondsToNextTimer ();
    if (toTimer >= 0)
        wait = std::min (wait, toTimer);
    int calls = dispatchDescriptors (wait);
    calls += dispatchTimers ();
    dispatched += calls;
    return calls;
}

int RunLoop::runFor (int ms)
{
    auto end = clock () + std::chrono::milliseconds (ms);
    int calls = 0;
    // A zero or negative ms returns 0 calls at once. Each pump waits at most the remaining time,
    // rounded up.
    for (auto now = clock (); now < end; now = clock ())
    {
        auto left = std::chrono::ceil<std::chrono::milliseconds> (end - now).count ();
        calls += pump (static_cast<int> (left));
    }
    return calls;
}

bool RunLoop::runUntil (const std::function<bool ()>& done, int timeoutMs)
{
    auto end = clock () + std::chrono::milliseconds (timeoutMs);
    // done is checked before every pump, and each pump waits at most 10 ms. At the deadline, done
    // is asked once more.
    while (!done ())
    {
        auto now = clock ();
        if (now >= end)
            return done ();
        auto left = std::chrono::ceil<std::chrono::milliseconds> (end - now).count ();
        pump (static_cast<int> (std::min<long long> (left, 10)));
    }
    return true;
}

tresult PLUGIN_API RunLoop::queryInterface (const TUID iid, void** obj)
{
    // obj is cleared before the answersQueries check, so a refusal leaves it null. The IRunLoop
    // iid and the FUnknown iid are both answered with this object.
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!answersQueries)
        return kNoInterface;
    if (answerInterface<Linux::IRunLoop> (iid, Linux::IRunLoop_iid, this, obj) ||
        answerInterface<Linux::IRunLoop> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

} // namespace vmeqhost
