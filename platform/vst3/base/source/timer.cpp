/*
 * Timer::create builds a RunLoopTimer that joins ModuleRunLoop as a client; the holder then
 * attaches it to the active run loop or leaves it dormant. When the active loop changes the holder
 * detaches it and attaches it to the next one, each time registering with the stored interval. The
 * run loop calls onTimer, which forwards to the callback. stop clears the callback before leaving
 * the holder, and the destructor calls stop, so a timer released without stop still leaves the
 * client list.
 */
#include "base/source/timer.h"

#include "base/source/modulerunloop.h"

namespace Steinberg {

namespace {

/// A Timer that is an ITimerHandler on whichever run loop the module lends it.
class RunLoopTimer final : public Timer, public Linux::ITimerHandler, public Linux::RunLoopClient
{
public:
    RunLoopTimer (ITimerCallback* callback, uint32 intervalMilliseconds)
    : callback (callback), interval (intervalMilliseconds)
    {
    }

    ~RunLoopTimer () override { stop (); }

    void start () { Linux::ModuleRunLoop::instance ().addClient (this); }

    void stop () override
    {
        // Cleared first so that any onTimer reaching this object afterwards forwards nothing.
        callback = nullptr;
        Linux::ModuleRunLoop::instance ().removeClient (this);
    }

    //--- Linux::ITimerHandler
    void PLUGIN_API onTimer () override
    {
        // Keep this object alive if the callback drops the last reference to it.
        IPtr<RunLoopTimer> keepAlive (this);
        if (callback)
            callback->onTimer (this);
    }

    //--- Linux::RunLoopClient
    void attachToRunLoop (Linux::IRunLoop* runLoop) override
    {
        // registeredOn is set only when the loop accepted the timer, so a refusing loop is never
        // asked to unregister it.
        if (runLoop->registerTimer (this, interval) == kResultTrue)
            registeredOn = runLoop;
    }

    void detachFromRunLoop () override
    {
        if (registeredOn)
            registeredOn->unregisterTimer (this);
        // Reset so a second detach does not unregister again.
        registeredOn = nullptr;
    }

    OBJ_METHODS (RunLoopTimer, Timer)
    DEFINE_INTERFACES
        DEF_INTERFACE (Linux::ITimerHandler)
    END_DEFINE_INTERFACES (Timer)
    REFCOUNT_METHODS (Timer)

private:
    ITimerCallback* callback;
    Linux::TimerInterval interval;
    Linux::IRunLoop* registeredOn = nullptr;
};

} // namespace

Timer* Timer::create (ITimerCallback* callback, uint32 intervalMilliseconds)
{
    // A null callback or an interval of 0 yields nullptr and nothing is registered.
    if (!callback || intervalMilliseconds == 0)
        return nullptr;
    // The single reference the new object carries is the one handed to the caller.
    auto* timer = new RunLoopTimer (callback, intervalMilliseconds);
    timer->start ();
    return timer;
}

} // namespace Steinberg
