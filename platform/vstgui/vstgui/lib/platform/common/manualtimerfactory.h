#pragma once
// ManualTimerFactory: timers that tick only when the owner advances a virtual clock. Tests (and a
// host without a run loop) use it to drive idle, wheel-edit and other timers by hand.

#include "vstgui/lib/platform/iplatformtimer.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace VSTGUI {

class ManualTimerFactory : public IPlatformTimerFactory
{
public:
    /// Installs itself as the timer factory; the destructor restores the previous one.
    ManualTimerFactory ();
    ~ManualTimerFactory () noexcept override;
    ManualTimerFactory (const ManualTimerFactory&) = delete;
    ManualTimerFactory& operator= (const ManualTimerFactory&) = delete;

    std::unique_ptr<IPlatformTimer> createTimer (IPlatformTimerCallback* callback, uint32_t periodMs) override;

    /// Moves the clock forward by ms, firing every timer whose time comes, in time order (a timer
    /// due several times fires several times). [UI thread]
    void advance (uint64_t ms);
    /// Current virtual time in milliseconds.
    uint64_t now () const { return clock; }
    /// Number of running timers.
    size_t getNbTimers () const { return timers.size (); }

private:
    struct Entry
    {
        uint64_t serial;
        IPlatformTimerCallback* callback;
        uint32_t period;
        uint64_t due;
    };
    class Timer;
    void removeTimer (uint64_t serial);

    IPlatformTimerFactory* previous {nullptr};
    std::vector<Entry> timers;
    uint64_t clock {0};
    uint64_t nextSerial {1};
    /// Shared with the timers it made, so that a timer outliving the factory does not call it.
    std::shared_ptr<bool> alive {std::make_shared<bool> (true)};
};

} // namespace VSTGUI
