#pragma once
// The host side that a controller and its editor talk back to: the component handler, which
// records every beginEdit/performEdit/endEdit/restartComponent, and the editor's frame
// (IPlugFrame), which resizes the view and, once given a run loop, answers Linux::IRunLoop.
// In Ardour 7 one object is both handler and frame, and answers IRunLoop only while an editor
// window exists: ComponentHandler with setActsAsFrame(true) behaves so.

#include "host/hostowned.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>
#include <mutex>
#include <vector>

namespace vmeqhost {

class RunLoop;

class PlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    PlugFrame () = default;
    virtual ~PlugFrame () = default;
    PlugFrame (const PlugFrame&) = delete;
    PlugFrame& operator= (const PlugFrame&) = delete;

    /// [UI thread] The loop the frame answers as Linux::IRunLoop and forwards to; nullptr: none
    /// (queries for IRunLoop are refused, calls answer kResultFalse). Not owned.
    void setRunLoop (RunLoop* loop) { runLoop = loop; }
    RunLoop* frameRunLoop () const { return runLoop; }

    /// [UI thread] Called on each resizeView before the view's onSize, e.g. to resize a window;
    /// returning false refuses the size.
    void setResizeHandler (std::function<bool (const Steinberg::ViewRect&)> handler) { onResize = std::move (handler); }
    /// Sizes asked for through resizeView, in order.
    const std::vector<Steinberg::ViewRect>& resizeRequests () const { return resizes; }

    //--- IPlugFrame [UI thread]: asks the handler, then calls view->onSize with the new size.
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    //--- IRunLoop [UI thread]: forwarded to the loop.
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

    int outstandingReferences () const { return references.outstanding (); }

protected:
    /// Answers IPlugFrame and IRunLoop as this frame does (used by derived classes).
    bool answerFrameInterfaces (const Steinberg::TUID iid, void** obj);

    RunLoop* runLoop = nullptr;
    std::function<bool (const Steinberg::ViewRect&)> onResize;
    std::vector<Steinberg::ViewRect> resizes;
    HostOwnedCount references;
};

/// One call a controller made to its component handler.
struct EditCall
{
    enum Kind
    {
        beginEdit,
        performEdit,
        endEdit,
        restartComponent,
    };
    Kind kind;
    Steinberg::Vst::ParamID id;          // beginEdit, performEdit, endEdit
    Steinberg::Vst::ParamValue value;    // performEdit: the normalized value
    Steinberg::int32 flags;              // restartComponent: the RestartFlags
};

class ComponentHandler : public PlugFrame, public Steinberg::Vst::IComponentHandler
{
public:
    ComponentHandler () = default;

    /// [main thread] Also be the editor's frame (IPlugFrame), as Ardour 7's handler is.
    void setActsAsFrame (bool on) { actsAsFrame = on; }
    /// [any thread] Called with every recorded call, on the caller's thread, e.g. to forward
    /// performEdit to the processor's next block.
    void setListener (std::function<void (const EditCall&)> listener) { this->listener = std::move (listener); }
    /// [main thread] The host's own answer to every call, on the caller's thread, before the
    /// listener hears it (the plug-in instance keeps the values it shows this way).
    void setHostReaction (std::function<void (const EditCall&)> reaction) { hostReaction = std::move (reaction); }

    /// A copy of the calls recorded so far. [any thread]
    std::vector<EditCall> calls () const;
    void clearCalls ();
    /// beginEdit calls without their endEdit, per parameter, summed. [any thread]
    int openEdits () const;

    //--- IComponentHandler [UI thread, or any thread for restartComponent]; all kResultOk.
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

private:
    void record (const EditCall& call);

    bool actsAsFrame = false;
    std::function<void (const EditCall&)> listener;
    std::function<void (const EditCall&)> hostReaction;
    mutable std::mutex callsLock;
    std::vector<EditCall> recorded;
};

} // namespace vmeqhost
