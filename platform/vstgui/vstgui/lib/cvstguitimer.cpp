/*
 * Runs a CVSTGUITimer's callback on ticks from a platform timer made by one process-wide factory.
 * start builds a TimerHolder that owns both the forwarding TimerCallback and the platform timer,
 * so the callback object lives as long as the timer that calls it. stop, restarts and destruction
 * simply drop that holder. With no factory installed, start returns false and the timer stays
 * idle.
 */
#include "vstgui/lib/cvstguitimer.h"

#include "vstgui/lib/platform/iplatformtimer.h"
#include <algorithm>

namespace VSTGUI {

namespace {
IPlatformTimerFactory* gTimerFactory = nullptr;

/// Forwards the platform's ticks to the timer.
class TimerCallback : public IPlatformTimerCallback
{
public:
    explicit TimerCallback (CVSTGUITimer* timer) : timer (timer) {}
    void fire () override { timer->fire (); }

private:
    CVSTGUITimer* timer;
};
} // namespace

IPlatformTimerFactory* setPlatformTimerFactory (IPlatformTimerFactory* factory)
{
    // Returns the factory it replaces so the caller can put it back later; passing nullptr
    // uninstalls the factory, and later starts then fail.
    auto* previous = gTimerFactory;
    gTimerFactory = factory;
    return previous;
}

IPlatformTimerFactory* getPlatformTimerFactory () { return gTimerFactory; }

// The callback object lives as long as the platform timer: both are kept in one holder.
class TimerHolder : public IPlatformTimer
{
public:
    explicit TimerHolder (CVSTGUITimer* timer) : callback (timer) {}
    TimerCallback callback;
    std::unique_ptr<IPlatformTimer> timer;
};

// A fireTime of 0 is raised to 1 ms here and in the move constructor.
CVSTGUITimer::CVSTGUITimer (const CallbackFunc& callback, uint32_t fireTime, bool doStart)
: callback (callback), fireTime (std::max<uint32_t> (1, fireTime))
{
    if (doStart)
        start ();
}

CVSTGUITimer::CVSTGUITimer (CallbackFunc&& callback, uint32_t fireTime, bool doStart)
: callback (std::move (callback)), fireTime (std::max<uint32_t> (1, fireTime))
{
    if (doStart)
        start ();
}

CVSTGUITimer::~CVSTGUITimer () noexcept { platformTimer.reset (); }

bool CVSTGUITimer::start ()
{
    // Dropping the old holder first ends any running platform timer, so start also restarts the
    // period from now; on any failure the timer is left stopped.
    platformTimer.reset ();
    if (!gTimerFactory)
        return false;
    // The holder exists before createTimer is called, so the callback address handed to the
    // factory stays valid for the platform timer's whole life.
    auto holder = std::make_unique<TimerHolder> (this);
    holder->timer = gTimerFactory->createTimer (&holder->callback, fireTime);
    if (!holder->timer)
        return false;
    platformTimer = std::move (holder);
    return true;
}

bool CVSTGUITimer::stop ()
{
    if (!platformTimer)
        return false;
    platformTimer.reset ();
    return true;
}

bool CVSTGUITimer::setFireTime (uint32_t newFireTime)
{
    // Zero is clamped to 1 as in the constructors; an unchanged period returns true without
    // restarting a running timer.
    newFireTime = std::max<uint32_t> (1, newFireTime);
    if (newFireTime == fireTime)
        return true;
    fireTime = newFireTime;
    // A running timer is recreated with the new period, counting from now; a stopped one keeps the
    // value for the next start.
    if (platformTimer)
        return start ();
    return true;
}

void CVSTGUITimer::fire ()
{
    // The callback may drop the last reference to this timer (a one-shot releasing itself).
    SharedPointer<CVSTGUITimer> self (this);
    // With an empty callback a tick does nothing.
    if (callback)
        callback (this);
}

} // namespace VSTGUI
