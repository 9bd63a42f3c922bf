#pragma once
// The module's one source of UI-thread ticks on Linux.
//
// VST3 on Linux has no timer of its own: timers run on a run loop (Linux::IRunLoop) that the host
// hands out, either through the context given to IPluginFactory3::setHostContext (SDK 3.7.9
// hosts) or through the IPlugFrame of an open editor. Some hosts do only the second (Ardour 7
// never calls setHostContext and answers IRunLoop only from an open editor's frame), and the
// processor, which owns the data exchange's timer, never sees a frame. ModuleRunLoop collects the
// run loops that any part of the module comes across and lends the best one to every Timer:
//
// - the factory's host run loop when a host gave one (CPluginFactory::setHostContext), else
// - the run loop of the earliest-opened editor that is still open.
//
// Whenever that choice changes, every live timer is unregistered from the old run loop and
// registered on the new one; with no run loop left the timers stay dormant (nothing ticks,
// nothing is freed) until one appears.
//
// How the editor uses it: when IPlugView::setFrame gets a frame that answers Linux::IRunLoop,
// call editorAttached with that pointer; call editorDetached with the same pointer while the frame
// is still valid (in removed() or setFrame(nullptr), whichever comes first; a second call for the
// same attach is ignored). The pointer is kept as given: it is neither queried again nor reference
// counted, since some hosts' run loops answer no queryInterface and count no references.
//
// Threads: all calls come from the host's main/UI thread (one thread on Linux hosts); a
// recursive lock guards the lists so that a timer callback may create or stop timers.

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <mutex>
#include <vector>

namespace Steinberg {
namespace Linux {

/// What the run-loop holder drives: a timer that can be put on and taken off a run loop.
class RunLoopClient
{
public:
    virtual ~RunLoopClient () = default;
    /// [main thread] Register on runLoop (non-null); the client was dormant before.
    virtual void attachToRunLoop (IRunLoop* runLoop) = 0;
    /// [main thread] Unregister from the run loop it is on; it is dormant afterwards.
    virtual void detachFromRunLoop () = 0;
};

class ModuleRunLoop
{
public:
    /// The module-wide holder.
    static ModuleRunLoop& instance ();

    /// [main thread] The run loop of the factory's host context, or nullptr to drop it. It is
    /// preferred over any editor's run loop and held with a reference.
    void setHostRunLoop (IRunLoop* runLoop);

    /// [UI thread] An editor got a frame answering IRunLoop. Null is ignored.
    void editorAttached (IRunLoop* runLoop);
    /// [UI thread] That editor is closing; call while runLoop is still valid. A pointer that is
    /// not attached is ignored.
    void editorDetached (IRunLoop* runLoop);

    /// [main thread] The run loop that timers tick on now, or nullptr.
    IRunLoop* activeRunLoop () const;

    /// [main thread] Used by Timer: add a client (attached at once if a run loop is active) or
    /// remove it (detached first if attached).
    void addClient (RunLoopClient* client);
    void removeClient (RunLoopClient* client);

    /// [main thread] Number of timers known, ticking or dormant.
    size_t clientCount () const;

private:
    ModuleRunLoop () = default;
    IRunLoop* chooseRunLoop () const;
    void switchTo (IRunLoop* next);

    mutable std::recursive_mutex mutex;
    IPtr<IRunLoop> hostRunLoop;
    std::vector<IRunLoop*> editorRunLoops; // in attach order; one entry per open editor
    IRunLoop* active = nullptr;
    std::vector<RunLoopClient*> clients;
};

} // namespace Linux
} // namespace Steinberg
