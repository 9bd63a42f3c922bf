/*
 * Decides which run loop the module's timers tick on and keeps every registered client on it. Any
 * change to the host run loop or to the list of open editors' run loops re-runs chooseRunLoop, and
 * switchTo moves the clients only when that choice really differs. A move detaches every client
 * from the old loop before attaching any to the new one. The recursive mutex guards hostRunLoop,
 * editorRunLoops, active and clients, so a client callback may call back in on the same thread;
 * switchTo expects its caller to hold it.
 */
#include "base/source/modulerunloop.h"

#include <algorithm>

namespace Steinberg {
namespace Linux {

// Built on the first call and shared by every caller for the rest of the module's life.
ModuleRunLoop& ModuleRunLoop::instance ()
{
    static ModuleRunLoop holder;
    return holder;
}

IRunLoop* ModuleRunLoop::chooseRunLoop () const
{
    if (hostRunLoop)
        return hostRunLoop.get ();
    // front() is the earliest attached editor still open: with A then B attached and A detached, B
    // is chosen.
    return editorRunLoops.empty () ? nullptr : editorRunLoops.front ();
}

void ModuleRunLoop::switchTo (IRunLoop* next)
{
    // An unchanged choice leaves the clients registered where they are.
    if (next == active)
        return;
    // Every client leaves the old loop while it is still valid, then joins the new one.
    if (active)
        for (auto* client : clients)
            client->detachFromRunLoop ();
    active = next;
    if (active)
        for (auto* client : clients)
            client->attachToRunLoop (active);
}

void ModuleRunLoop::setHostRunLoop (IRunLoop* runLoop)
{
    std::lock_guard<std::recursive_mutex> lock (mutex);
    // Passing the current loop again does nothing, so clients are not moved for a repeated call.
    if (runLoop == hostRunLoop.get ())
        return;
    IPtr<IRunLoop> previous = hostRunLoop; // stays valid until the clients have left it
    hostRunLoop = runLoop;
    // The switch runs while previous still holds the old loop's reference; it is released only
    // when previous goes out of scope after the clients have left.
    switchTo (chooseRunLoop ());
}

void ModuleRunLoop::editorAttached (IRunLoop* runLoop)
{
    if (!runLoop)
        return;
    std::lock_guard<std::recursive_mutex> lock (mutex);
    // A pointer attached twice is listed twice, and only one entry leaves per editorDetached.
    editorRunLoops.push_back (runLoop);
    switchTo (chooseRunLoop ());
}

void ModuleRunLoop::editorDetached (IRunLoop* runLoop)
{
    std::lock_guard<std::recursive_mutex> lock (mutex);
    auto it = std::find (editorRunLoops.begin (), editorRunLoops.end (), runLoop);
    if (it == editorRunLoops.end ())
        return;
    editorRunLoops.erase (it);
    switchTo (chooseRunLoop ());
}

IRunLoop* ModuleRunLoop::activeRunLoop () const
{
    std::lock_guard<std::recursive_mutex> lock (mutex);
    // The pointer may be switched as soon as the lock is released.
    return active;
}

void ModuleRunLoop::addClient (RunLoopClient* client)
{
    if (!client)
        return;
    std::lock_guard<std::recursive_mutex> lock (mutex);
    // A client already listed is ignored, so it is never attached twice.
    if (std::find (clients.begin (), clients.end (), client) != clients.end ())
        return;
    clients.push_back (client);
    if (active)
        client->attachToRunLoop (active);
}

void ModuleRunLoop::removeClient (RunLoopClient* client)
{
    std::lock_guard<std::recursive_mutex> lock (mutex);
    auto it = std::find (clients.begin (), clients.end (), client);
    if (it == clients.end ())
        return;
    // The client is detached only after leaving the list; an unknown client, such as one already
    // removed, is ignored, so repeated removals are harmless.
    clients.erase (it);
    if (active)
        client->detachFromRunLoop ();
}

size_t ModuleRunLoop::clientCount () const
{
    std::lock_guard<std::recursive_mutex> lock (mutex);
    return clients.size ();
}

} // namespace Linux
} // namespace Steinberg
