#pragma once
// The host context handed to the factory and to initialize: IHostApplication ("Velmora Test
// Host") that creates messages and attribute lists, and the optional context interfaces that a
// test switches on: IPlugInterfaceSupport, a data-exchange queue (IDataExchangeHandler) and the
// run loop (Linux::IRunLoop).

#include "host/hostowned.h"

#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstpluginterfacesupport.h"

#include <atomic>
#include <string>
#include <vector>

namespace vmeqhost {

class RunLoop;
class DataExchangeQueue;

class HostContext : public Steinberg::Vst::IHostApplication, public Steinberg::Vst::IPlugInterfaceSupport
{
public:
    /// [main thread] Answers IHostApplication and IPlugInterfaceSupport; no queue, no run loop.
    explicit HostContext (std::string name = "Velmora Test Host");
    virtual ~HostContext ();

    HostContext (const HostContext&) = delete;
    HostContext& operator= (const HostContext&) = delete;

    /// The context that Ardour 7 gives: name "Ardour", IPlugInterfaceSupport saying no to both
    /// data-exchange interfaces, no queue, no run loop. [main thread]
    static HostContext* makeArdour7 ();

    /// [main thread] Whether the context answers IPlugInterfaceSupport.
    void setInterfaceSupport (bool on) { answersInterfaceSupport = on; }
    /// [main thread] The queue offered as IDataExchangeHandler; nullptr offers none. Not owned.
    void setDataExchangeQueue (DataExchangeQueue* queue) { exchangeQueue = queue; }
    /// [main thread] The loop offered as Linux::IRunLoop; nullptr offers none. Not owned.
    void setRunLoop (RunLoop* loop) { runLoop = loop; }

    DataExchangeQueue* dataExchangeQueue () const { return exchangeQueue; }
    RunLoop* offeredRunLoop () const { return runLoop; }
    const std::string& name () const { return hostName; }

    /// Messages and attribute lists created for the plug-in so far. [any thread]
    long messagesCreated () const { return createdMessages.load (); }
    /// References a plug-in holds on the context.
    int outstandingReferences () const { return references.outstanding (); }

    //--- IHostApplication
    /// [any thread] name cut to 127 code units.
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    /// [any thread] IMessage and IAttributeList, each carrying one reference for the caller.
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    //--- IPlugInterfaceSupport
    /// [main thread] kResultTrue for the VST3 interfaces this host drives, and for the two
    /// data-exchange interfaces only while a queue is offered.
    Steinberg::tresult PLUGIN_API isPlugInterfaceSupported (const Steinberg::TUID iid) override;

    //--- FUnknown
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

private:
    std::string hostName;
    bool answersInterfaceSupport = true;
    DataExchangeQueue* exchangeQueue = nullptr;
    RunLoop* runLoop = nullptr;
    std::atomic<long> createdMessages {0};
    HostOwnedCount references;
};

} // namespace vmeqhost
