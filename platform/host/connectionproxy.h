#pragma once
// Connection proxies between processor and controller, as hosts put them: each side talks to a
// proxy that answers only FUnknown and IConnectionPoint and forwards notify to the other side
// synchronously, on the caller's thread (Ardour 7 does the same, so a message sent from the audio
// thread arrives on the audio thread).

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <atomic>
#include <functional>

namespace vmeqhost {

class ConnectionProxy : public Steinberg::Vst::IConnectionPoint
{
public:
    /// A proxy that stands for `owner` towards its peer; holds a reference to it. [main thread]
    explicit ConnectionProxy (Steinberg::Vst::IConnectionPoint* owner);

    /// [main thread] Remembers peer and calls owner->connect(this); on a refusal it forgets the
    /// peer and returns the owner's result. kInvalidArgument for null, kResultFalse when connected.
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* peer) override;
    /// [main thread] Calls owner->disconnect(this) and forgets the peer; kResultFalse for a
    /// different peer than the connected one.
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* peer) override;
    /// [any thread] Forwards to the peer at once; kResultFalse when not connected.
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    /// Called with each message before it is forwarded, on the sender's thread.
    void setObserver (std::function<void (Steinberg::Vst::IMessage*)> observer) { watch = std::move (observer); }
    bool isConnected () const { return peer != nullptr; }
    long forwardedCount () const { return forwarded.load (); }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef () override;
    Steinberg::uint32 PLUGIN_API release () override;

private:
    virtual ~ConnectionProxy ();

    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> owner;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> peer;
    std::function<void (Steinberg::Vst::IMessage*)> watch;
    std::atomic<long> forwarded {0};
    std::atomic<Steinberg::uint32> refs {1};
};

/// Processor and controller joined through two proxies, the processor connected first.
class ProcessorControllerLink
{
public:
    ProcessorControllerLink () = default;
    /// Disconnects both sides if still connected. [main thread]
    ~ProcessorControllerLink ();

    /// [main thread] kInvalidArgument when a side is null, kResultFalse when already linked, else
    /// the first refusal of either side (the processor side is undone then).
    Steinberg::tresult connect (Steinberg::Vst::IConnectionPoint* processor, Steinberg::Vst::IConnectionPoint* controller);
    /// [main thread] Disconnects the processor side, then the controller side; kResultFalse when
    /// not linked.
    Steinberg::tresult disconnect ();

    bool isConnected () const { return processorSide != nullptr; }
    /// The proxy the processor sends through (its peer is the controller); null when unlinked.
    ConnectionProxy* processorProxy () const { return processorSide; }
    /// The proxy the controller sends through; null when unlinked.
    ConnectionProxy* controllerProxy () const { return controllerSide; }

private:
    Steinberg::IPtr<ConnectionProxy> processorSide;
    Steinberg::IPtr<ConnectionProxy> controllerSide;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> processor;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controller;
};

} // namespace vmeqhost
