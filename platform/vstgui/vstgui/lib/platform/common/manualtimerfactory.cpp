/*
 * Keeps a list of timer entries, each with a due time on a virtual clock. advance fires them in
 * due order up to a target time, and each returned Timer handle removes its own entry by serial
 * when it is destroyed. The shared alive flag, cleared by the factory's destructor, stops a handle
 * that outlives the factory from calling into it. Construction installs the factory globally;
 * destruction restores the previous factory only while this one is still installed.
 */
#include "vstgui/lib/platform/common/manualtimerfactory.h"

#include <algorithm>
#include <memory>

namespace VSTGUI {

class ManualTimerFactory::Timer : public IPlatformTimer
{
public:
    Timer (ManualTimerFactory* factory, uint64_t serial, std::shared_ptr<bool> alive)
    : factory (factory), serial (serial), alive (std::move (alive))
    {
    }
    ~Timer () noexcept override
    {
        // alive is false once the factory has been destroyed, and then there is no list left to
        // remove from.
        if (*alive)
            factory->removeTimer (serial);
    }

private:
    ManualTimerFactory* factory;
    uint64_t serial;
    std::shared_ptr<bool> alive;
};


ManualTimerFactory::ManualTimerFactory () { previous = setPlatformTimerFactory (this); }

ManualTimerFactory::~ManualTimerFactory () noexcept
{
    // Skips the restore when another factory has been installed since, so that one keeps its
    // place.
    if (getPlatformTimerFactory () == this)
        setPlatformTimerFactory (previous);
    *alive = false;
}

std::unique_ptr<IPlatformTimer> ManualTimerFactory::createTimer (IPlatformTimerCallback* callback, uint32_t periodMs)
{
    if (!callback)
        return nullptr;
    // A zero period would leave a timer due at the same time forever, and advance would never end.
    const uint32_t period = std::max<uint32_t> (1, periodMs);
    const uint64_t serial = nextSerial++;
    timers.push_back ({serial, callback, period, clock + period});
    return std::make_unique<Timer> (this, serial, alive);
}

void ManualTimerFactory::removeTimer (uint64_t serial)
{
    // Serials are never reused, so at most one entry matches.
    timers.erase (std::remove_if (timers.begin (), timers.end (), [serial] (const Entry& e) { return e.serial == serial; }),
                  timers.end ());
}

void ManualTimerFactory::advance (uint64_t ms)
{
    const uint64_t target = clock + ms;
    for (;;)
    {
        // The earliest due timer (first created wins a tie).
        auto next = timers.end ();
        for (auto it = timers.begin (); it != timers.end (); ++it)
        {
            if (it->due <= target && (next == timers.end () || it->due < next->due))
                next = it;
        }
        if (next == timers.end ())
            break;
        clock = next->due;
        // due is advanced before firing because the callback may erase this entry. Example: a
        // period of 10 created at 0, then advance(25), fires at 10 and again at 20.
        next->due += next->period;
        // The callback may create or destroy timers, this one included.
        next->callback->fire ();
    }
    // The clock ends at target even when no timer fell due exactly there.
    clock = target;
}

} // namespace VSTGUI
