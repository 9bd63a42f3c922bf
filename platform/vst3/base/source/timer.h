#pragma once
// Repeating timers on the host's run loop (Linux): the UI-thread clock that the data exchange's
// message path and the editor use.

#include "base/source/fobject.h"

namespace Steinberg {

class Timer;

/// Receives the ticks of a Timer.
class ITimerCallback
{
public:
    virtual ~ITimerCallback () = default;
    /// [UI thread] Called on the host's run loop once per interval.
    virtual void onTimer (Timer* timer) = 0;
};

/// A repeating timer. It starts at once and ticks until stop() or its last release.
///
/// On Linux the ticks come from the module's run loop (see Linux::ModuleRunLoop): a timer made
/// while no run loop is known is dormant, not missing; it starts ticking as soon as a run loop
/// appears, moves with the module's active run loop, and goes dormant again when none is left.
class Timer : public FObject
{
public:
    /// [main thread] A new timer calling callback every intervalMilliseconds; the caller owns the
    /// one reference it carries. nullptr for a null callback or an interval of 0.
    static Timer* create (ITimerCallback* callback, uint32 intervalMilliseconds);

    /// [main thread] No tick follows once this returns. Safe to call more than once and from
    /// inside the timer's own callback.
    virtual void stop () = 0;

    OBJ_METHODS (Timer, FObject)
};

} // namespace Steinberg
