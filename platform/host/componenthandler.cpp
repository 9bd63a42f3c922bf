/*
 * Host-side callbacks for a controller and its editor. PlugFrame logs each resize request, lets an
 * optional handler refuse it, then passes the size to the view, and forwards Linux run-loop calls
 * to a RunLoop when one is set. ComponentHandler builds on PlugFrame: it logs every edit and
 * restart call under a mutex, then runs the host reaction and then the listener on the caller's
 * thread. It offers the frame interfaces only after setActsAsFrame(true).
 */
#include "host/componenthandler.h"

#include "host/runloop.h"

#include <map>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize)
        return kInvalidArgument;
    // The request is logged before the handler runs, so refused sizes also appear in
    // resizeRequests.
    resizes.push_back (*newSize);
    // Without a handler the size goes straight to the view; a refusal returns kResultFalse and
    // onSize is never called.
    if (onResize && !onResize (*newSize))
        return kResultFalse;
    return view->onSize (newSize);
}

tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // With no loop set, every run-loop call answers kResultFalse, and queryInterface also refuses
    // IRunLoop.
    return runLoop ? runLoop->registerEventHandler (handler, fd) : kResultFalse;
}

tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    return runLoop ? runLoop->unregisterEventHandler (handler) : kResultFalse;
}

tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    return runLoop ? runLoop->registerTimer (handler, milliseconds) : kResultFalse;
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    return runLoop ? runLoop->unregisterTimer (handler) : kResultFalse;
}

bool PlugFrame::answerFrameInterfaces (const TUID iid, void** obj)
{
    if (answerInterface<IPlugFrame> (iid, IPlugFrame_iid, this, obj))
        return true;
    return runLoop && answerInterface<Linux::IRunLoop> (iid, Linux::IRunLoop_iid, this, obj);
}

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IPlugFrame> (iid, FUnknown_iid, this, obj) || answerFrameInterfaces (iid, obj))
        return kResultOk;
    return kNoInterface;
}

void ComponentHandler::record (const EditCall& call)
{
    {
        // The lock covers only the append, and the callbacks below run unlocked. A callback may
        // therefore call calls() or clearCalls() without deadlocking on the non-recursive mutex.
        std::lock_guard<std::mutex> guard (callsLock);
        recorded.push_back (call);
    }
    if (hostReaction)
        hostReaction (call);
    if (listener)
        listener (call);
}

std::vector<EditCall> ComponentHandler::calls () const
{
    std::lock_guard<std::mutex> guard (callsLock);
    return recorded;
}

void ComponentHandler::clearCalls ()
{
    std::lock_guard<std::mutex> guard (callsLock);
    recorded.clear ();
}

int ComponentHandler::openEdits () const
{
    std::lock_guard<std::mutex> guard (callsLock);
    // Counts per parameter. For example, beginEdit 5, beginEdit 5, endEdit 5, beginEdit 7 gives
    // 5:1 and 7:1, which sum to 2; an unmatched endEdit makes its entry negative.
    std::map<ParamID, int> open;
    for (const auto& call : recorded)
    {
        if (call.kind == EditCall::beginEdit)
            ++open[call.id];
        else if (call.kind == EditCall::endEdit)
            --open[call.id];
    }
    int sum = 0;
    for (const auto& entry : open)
        sum += entry.second;
    return sum;
}

tresult PLUGIN_API ComponentHandler::beginEdit (ParamID id)
{
    record ({EditCall::beginEdit, id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (ParamID id, ParamValue valueNormalized)
{
    record ({EditCall::performEdit, id, valueNormalized, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (ParamID id)
{
    record ({EditCall::endEdit, id, 0.0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    record ({EditCall::restartComponent, 0, 0.0, flags});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // Here FUnknown resolves through the IComponentHandler base, replacing the frame's choice, so
    // every FUnknown query on this object yields the same pointer.
    if (answerInterface<IComponentHandler> (iid, FUnknown_iid, this, obj) ||
        answerInterface<IComponentHandler> (iid, IComponentHandler_iid, this, obj))
        return kResultOk;
    // IPlugFrame, and IRunLoop when a loop is set, are offered only while setActsAsFrame(true) is
    // in effect.
    if (actsAsFrame && answerFrameInterfaces (iid, obj))
        return kResultOk;
    return kNoInterface;
}

} // namespace vmeqhost
