/*
 * Forwarding proxies between a processor and a controller. Each ConnectionProxy stands for one
 * side, its owner. Once connected, it passes every notify straight to its peer on the caller's
 * thread, after counting the message and showing it to an optional observer.
 * ProcessorControllerLink builds two proxies and connects the processor's one first. On disconnect
 * it undoes both and drops all four references.
 */
#include "host/connectionproxy.h"

#include "host/hostowned.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

ConnectionProxy::ConnectionProxy (IConnectionPoint* owner) : owner (owner) {}

ConnectionProxy::~ConnectionProxy () = default;

tresult PLUGIN_API ConnectionProxy::connect (IConnectionPoint* other)
{
    if (!other || !owner)
        return kInvalidArgument;
    if (peer)
        return kResultFalse;
    // The peer is set before the owner is told, so a message the owner sends from inside connect
    // already reaches it; a refusal clears it again.
    peer = other;
    tresult result = owner->connect (this);
    if (result != kResultOk)
        peer = nullptr;
    return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect (IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    if (!peer || other != peer)
        return kResultFalse;
    tresult result = owner->disconnect (this);
    peer = nullptr;
    return result;
}

tresult PLUGIN_API ConnectionProxy::notify (IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    // The forward goes through a reference taken here, so the peer stays referenced for the whole
    // call even if the member is cleared.
    IPtr<IConnectionPoint> target = peer;
    if (!target)
        return kResultFalse;
    ++forwarded;
    if (watch)
        watch (message);
    return target->notify (message);
}

tresult PLUGIN_API ConnectionProxy::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IConnectionPoint> (iid, IConnectionPoint_iid, this, obj) ||
        answerInterface<IConnectionPoint> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

uint32 PLUGIN_API ConnectionProxy::addRef () { return ++refs; }

uint32 PLUGIN_API ConnectionProxy::release ()
{
    // The count starts at 1 from construction, and the destructor is private, so reaching zero
    // here is the only way a proxy is deleted.
    uint32 left = --refs;
    if (left == 0)
        delete this;
    return left;
}

ProcessorControllerLink::~ProcessorControllerLink () { disconnect (); }

tresult ProcessorControllerLink::connect (IConnectionPoint* processorPoint, IConnectionPoint* controllerPoint)
{
    if (!processorPoint || !controllerPoint)
        return kInvalidArgument;
    if (processorSide)
        return kResultFalse;
    // toController stands for the processor and takes the controller as its peer; toProcessor is
    // the mirror of it. Neither proxy is stored until both sides accept, so a refusal leaves the
    // link unlinked.
    auto toController = owned (new ConnectionProxy (processorPoint));
    auto toProcessor = owned (new ConnectionProxy (controllerPoint));
    tresult result = toController->connect (controllerPoint);
    if (result != kResultOk)
        return result;
    result = toProcessor->connect (processorPoint);
    if (result != kResultOk)
    {
        toController->disconnect (controllerPoint);
        return result;
    }
    processorSide = toController;
    controllerSide = toProcessor;
    processor = processorPoint;
    controller = controllerPoint;
    return kResultOk;
}

tresult ProcessorControllerLink::disconnect ()
{
    if (!processorSide)
        return kResultFalse;
    // Both sides are always attempted and all references are dropped. The first non-ok result is
    // returned, so a processor-side failure hides the controller's result.
    tresult first = processorSide->disconnect (controller);
    tresult second = controllerSide->disconnect (processor);
    processorSide = nullptr;
    controllerSide = nullptr;
    processor = nullptr;
    controller = nullptr;
    return first != kResultOk ? first : second;
}

} // namespace vmeqhost
