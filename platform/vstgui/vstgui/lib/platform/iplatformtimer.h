#pragma once
// The platform side of CVSTGUITimer: a small injectable interface. The editor installs a factory
// whose timers run on the host's run loop; tests install a ManualTimerFactory.

#include <cstdint>
#include <memory>

namespace VSTGUI {

class IPlatformTimerCallback
{
public:
    virtual ~IPlatformTimerCallback () noexcept = default;
    /// One tick. [UI thread]
    virtual void fire () = 0;
};

/// A running periodic timer; destroying it stops it.
class IPlatformTimer
{
public:
    virtual ~IPlatformTimer () noexcept = default;
};

class IPlatformTimerFactory
{
public:
    virtual ~IPlatformTimerFactory () noexcept = default;
    /// A timer that calls callback->fire() every periodMs milliseconds until destroyed, or
    /// nullptr when it cannot run. [UI thread]
    virtual std::unique_ptr<IPlatformTimer> createTimer (IPlatformTimerCallback* callback, uint32_t periodMs) = 0;
};

/// [UI thread] Installs the factory used by timers started from now on (nullptr: none); returns
/// the previous one. The caller keeps ownership and must uninstall it before destroying it.
IPlatformTimerFactory* setPlatformTimerFactory (IPlatformTimerFactory* factory);
IPlatformTimerFactory* getPlatformTimerFactory ();

} // namespace VSTGUI
