/*
 * The host application object handed to a plug-in. It reports its name, creates message and
 * attribute-list objects, and says which plug-in interfaces the host drives. queryInterface
 * answers as the host application, and as interface support when enabled. It passes
 * data-exchange-handler and run-loop queries to the queue and run loop when those are set.
 */
#include "host/hostcontext.h"

#include "host/dataexchangequeue.h"
#include "host/hoststrings.h"
#include "host/runloop.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

HostContext::HostContext (std::string name) : hostName (std::move (name)) {}

HostContext::~HostContext () = default;

HostContext* HostContext::makeArdour7 ()
{
    // Returns a new object with the interface-support answer turned on.
    auto* context = new HostContext ("Ardour");
    context->setInterfaceSupport (true);
    return context;
}

tresult PLUGIN_API HostContext::getName (String128 name)
{
    if (!name)
        return kInvalidArgument;
    copyToString128 (hostName, name);
    return kResultOk;
}

tresult PLUGIN_API HostContext::createInstance (TUID cid, TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    // Both the class id and the requested interface must name IMessage; any other pairing falls
    // through to kResultFalse with obj left null.
    if (FUnknownPrivate::iidEqual (cid, IMessage::iid) && FUnknownPrivate::iidEqual (iid, IMessage::iid))
    {
        *obj = static_cast<IMessage*> (new HostMessage);
        ++createdMessages;
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual (cid, IAttributeList::iid) && FUnknownPrivate::iidEqual (iid, IAttributeList::iid))
    {
        *obj = static_cast<IAttributeList*> (new HostAttributeList);
        // Attribute lists are counted in the same counter as messages.
        ++createdMessages;
        return kResultOk;
    }
    return kResultFalse;
}

tresult PLUGIN_API HostContext::isPlugInterfaceSupported (const TUID iid)
{
    if (!iid)
        return kInvalidArgument;
    const char* driven[] = {IComponent_iid, IAudioProcessor_iid, IEditController_iid, IConnectionPoint_iid,
                            IPluginFactory3_iid};
    for (const char* known : driven)
        if (FUnknownPrivate::iidEqual (iid, known))
            return kResultTrue;
    // Data-exchange interfaces are claimed only while a queue is attached.
    if (exchangeQueue && (FUnknownPrivate::iidEqual (iid, IDataExchangeHandler_iid) ||
                          FUnknownPrivate::iidEqual (iid, IDataExchangeReceiver_iid)))
        return kResultTrue;
    return kResultFalse;
}

tresult PLUGIN_API HostContext::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IHostApplication> (iid, FUnknown_iid, this, obj) ||
        answerInterface<IHostApplication> (iid, IHostApplication_iid, this, obj))
        return kResultOk;
    // Interface support is offered only when it has been enabled, as the factory above does.
    if (answersInterfaceSupport && answerInterface<IPlugInterfaceSupport> (iid, IPlugInterfaceSupport_iid, this, obj))
        return kResultOk;
    // These queries are answered with the queue and the run loop themselves, not this object, so
    // the returned pointer belongs to them.
    if (exchangeQueue && answerInterface<IDataExchangeHandler> (iid, IDataExchangeHandler_iid, exchangeQueue, obj))
        return kResultOk;
    if (runLoop && answerInterface<Linux::IRunLoop> (iid, Linux::IRunLoop_iid, runLoop, obj))
        return kResultOk;
    return kNoInterface;
}

} // namespace vmeqhost
