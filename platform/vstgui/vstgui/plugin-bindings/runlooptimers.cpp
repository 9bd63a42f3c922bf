/*
 * Provides the GUI layer's timers through Steinberg::Timer. The factory wraps each request in a
 * RunLoopTimer, whose onTimer forwards every tick to the GUI callback. installRunLoopTimerFactory
 * registers one static factory instance, but only when no factory is set yet.
 */
#include "vstgui/plugin-bindings/runlooptimers.h"

#include "vstgui/lib/platform/iplatformtimer.h"

#include "base/source/timer.h"

namespace VSTGUI {

namespace {

class RunLoopTimer : public IPlatformTimer, public Steinberg::ITimerCallback
{
public:
    RunLoopTimer (IPlatformTimerCallback* callback, uint32_t periodMs)
    : callback (callback), timer (Steinberg::Timer::create (this, periodMs))
    {
    }
    ~RunLoopTimer () noexcept override
    {
        if (timer)
        {
            timer->stop ();
            timer->release ();
        }
    }
    // False when Steinberg::Timer::create gave no timer; createTimer then returns nullptr rather
    // than a timer that would never tick.
    bool valid () const { return timer != nullptr; }
    void onTimer (Steinberg::Timer*) override { callback->fire (); }

private:
    IPlatformTimerCallback* callback;
    Steinberg::Timer* timer;
};

class RunLoopTimerFactory : public IPlatformTimerFactory
{
public:
    ~RunLoopTimerFactory () noexcept override
    {
        // The static factory unregisters itself only if it is still the installed one, so a
        // factory that another party set stays in place.
        if (getPlatformTimerFactory () == this)
            setPlatformTimerFactory (nullptr);
    }
    std::unique_ptr<IPlatformTimer> createTimer (IPlatformTimerCallback* callback, uint32_t periodMs) override
    {
        if (!callback)
            return nullptr;
        // A period of 0 is raised to 1 ms.
        auto timer = std::make_unique<RunLoopTimer> (callback, periodMs > 0 ? periodMs : 1);
        if (!timer->valid ())
            return nullptr;
        return timer;
    }
};

} // namespace

void installRunLoopTimerFactory ()
{
    static RunLoopTimerFactory factory;
    if (!getPlatformTimerFactory ())
        setPlatformTimerFactory (&factory);
}

} // namespace VSTGUI
