#pragma once
// CVSTGUITimer: a periodic callback on the UI thread. The timer ticks through a platform timer
// made by the installed IPlatformTimerFactory (the editor installs one that runs on the host's
// run loop; tests install a ManualTimerFactory and advance time by hand). Without a factory a
// timer does not run.

#include "vstgui/lib/vstguifwd.h"
#include <functional>
#include <memory>

namespace VSTGUI {

class IPlatformTimer;

class CVSTGUITimer : public CBaseObject
{
public:
    using CallbackFunc = std::function<void (CVSTGUITimer*)>;

    /// fireTime in milliseconds (at least 1); starts at once when doStart.
    CVSTGUITimer (const CallbackFunc& callback, uint32_t fireTime = 100, bool doStart = true);
    CVSTGUITimer (CallbackFunc&& callback, uint32_t fireTime = 100, bool doStart = true);
    ~CVSTGUITimer () noexcept override;
    CVSTGUITimer (const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator= (const CVSTGUITimer&) = delete;

    /// [UI thread] Starts (or restarts, counting from now); false when no platform timer can run.
    virtual bool start ();
    /// [UI thread] Stops; false when it was not running.
    virtual bool stop ();
    /// [UI thread] Changes the period; a running timer restarts with it.
    virtual bool setFireTime (uint32_t newFireTime);
    uint32_t getFireTime () const { return fireTime; }
    bool isRunning () const { return platformTimer != nullptr; }

    /// Called by the platform timer at each tick. [UI thread]
    void fire ();

private:
    CallbackFunc callback;
    uint32_t fireTime;
    std::unique_ptr<IPlatformTimer> platformTimer;
};

} // namespace VSTGUI
