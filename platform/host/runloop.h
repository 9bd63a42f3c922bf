#pragma once
// The host's run loop as a plug-in sees it on Linux (Steinberg::Linux::IRunLoop): repeating timers
// and file-descriptor handlers, dispatched only when a test or tool pumps the loop. Single-threaded:
// register, unregister and pump all on the one UI thread.

#include "host/hostowned.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace vmeqhost {

class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint ()>;
    /// Told after every call into a plug-in: which handler, its timer interval (-1 for a
    /// descriptor handler) and how long the call held the loop (steady clock). [UI thread]
    using CallObserver = std::function<void (const void* handler, long long intervalMs, std::chrono::nanoseconds took)>;

    /// A loop on the steady clock. [UI thread]
    RunLoop ();
    /// A loop whose timers read the given clock (tests drive a fake one and pump with 0 ms). [UI thread]
    explicit RunLoop (Clock clock);
    /// Gives back the references of handlers still registered. [UI thread]
    virtual ~RunLoop ();

    RunLoop (const RunLoop&) = delete;
    RunLoop& operator= (const RunLoop&) = delete;

    //--- IRunLoop: a registration holds a reference to its handler until it is unregistered.
    /// [UI thread] kInvalidArgument for a null handler or a negative descriptor; one handler may
    /// watch several descriptors.
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    /// [UI thread] Removes every descriptor of the handler; kResultFalse if it had none.
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    /// [UI thread] Repeats every `milliseconds` (0: at every pump) until unregistered. Registering
    /// the same handler again sets its new interval.
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    /// [UI thread] kResultFalse if the handler has no timer.
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /// One pass: waits at most maxWaitMs for a readable descriptor or the next due timer, then
    /// calls the ready handlers and each due timer once. Returns the number of calls made. A handler
    /// may register or unregister anything from its callback. [UI thread]
    int pump (int maxWaitMs = 0);
    /// Pumps until the loop's clock has advanced by ms; returns the number of calls. [UI thread]
    int runFor (int ms);
    /// Pumps until done() is true or timeoutMs passed on the loop's clock; returns done(). [UI thread]
    bool runUntil (const std::function<bool ()>& done, int timeoutMs);

    /// Benchmarks watch how long each call holds the host's UI thread; null stops it. [UI thread]
    void setCallObserver (CallObserver observer) { callObserver = std::move (observer); }

    size_t timerCount () const { return timers.size (); }
    size_t eventHandlerCount () const { return watches.size (); }
    /// Calls made since construction, timers and descriptor handlers. [UI thread]
    long dispatchCount () const { return dispatched; }

    /// Ardour 7's run loop answers no queryInterface at all; tests of that host switch this off.
    void setAnswersQueries (bool on) { answersQueries = on; }
    /// References a plug-in holds on the loop itself.
    int outstandingReferences () const { return references.outstanding (); }

    //--- FUnknown
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

private:
    struct Timer
    {
        long id;
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        TimePoint due;
    };
    struct Watch
    {
        long id;
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };

    int dispatchDescriptors (int waitMs);
    int dispatchTimers ();
    int millisecondsToNextTimer () const;

    void observe (const void* handler, long long intervalMs, std::chrono::steady_clock::time_point start) const;

    Clock clock;
    CallObserver callObserver;
    std::vector<Timer> timers;
    std::vector<Watch> watches;
    long nextId = 1;
    long dispatched = 0;
    bool answersQueries = true;
    HostOwnedCount references;
};

} // namespace vmeqhost
