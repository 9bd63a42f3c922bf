#pragma once
// One plug-in instance driven as a host drives it: processor and controller created from a loaded
// module, initialised with the host context, connected through proxies, the controller given the
// processor's state; then set-up, activation, blocks with parameter changes, states saved and
// restored, and tear-down in the hosts' order. Two flavours: this test host (a context with run
// loop and, if asked, a data-exchange queue; the factory gets the context too) and Ardour 7 (no
// setHostContext, no queue, no run loop in the context; the component handler is the editor's
// frame and answers Linux::IRunLoop only while an editor is open).

#include "host/audiobuffers.h"
#include "host/componenthandler.h"
#include "host/connectionproxy.h"
#include "host/dataexchangequeue.h"
#include "host/hostcontext.h"
#include "host/module.h"
#include "host/parameterchanges.h"
#include "host/runloop.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vmeqhost {

struct HostOptions
{
    enum class Flavour
    {
        testHost,
        ardour7,
    };
    Flavour flavour = Flavour::testHost;
    /// Test host only: the context offers IDataExchangeHandler (this host's queue).
    bool offerQueue = false;
    /// Test host only: the context offers Linux::IRunLoop.
    bool runLoopInContext = true;
    /// Test host only: the context answers IPlugInterfaceSupport.
    bool interfaceSupport = true;
    /// Test host only: IPluginFactory3::setHostContext before any instance is created.
    bool setFactoryContext = true;
    /// The processor class by name; empty picks the first "Audio Module Class".
    std::string processorName;

    static HostOptions ardour7 ()
    {
        HostOptions options;
        options.flavour = Flavour::ardour7;
        options.runLoopInContext = false;
        options.setFactoryContext = false;
        return options;
    }
};

struct ProcessConfig
{
    double sampleRate = 48000.0;
    Steinberg::int32 maxSamplesPerBlock = 1024;
    Steinberg::int32 symbolicSampleSize = Steinberg::Vst::kSample32;
    Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
    /// Arrangement of the input and output bus; 0 takes mono for 1 channel, stereo for 2.
    Steinberg::int32 channels = 2;
    Steinberg::Vst::SpeakerArrangement arrangement = 0;
};

class PluginInstance
{
public:
    /// Creates, initialises and connects processor and controller, and gives the controller the
    /// processor's state. Null and error on the first failing step. [main thread]
    static std::unique_ptr<PluginInstance> create (std::shared_ptr<Module> module, const HostOptions& options,
                                                   std::string& error);
    /// Tears down what is still up (shutdown), then releases everything. [main thread]
    ~PluginInstance ();
    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    //--- The plug-in's interfaces (held by the instance until shutdown).
    Steinberg::Vst::IComponent* component () const { return componentPtr; }
    Steinberg::Vst::IAudioProcessor* processor () const { return processorPtr; }
    Steinberg::Vst::IEditController* controller () const { return controllerPtr; }

    //--- The host's side.
    const HostOptions& options () const { return hostOptions; }
    Module& module () const { return *loadedModule; }
    HostContext& context () { return *hostContext; }
    RunLoop& runLoop () { return *loop; }
    DataExchangeQueue& queue () { return *exchangeQueue; }
    ComponentHandler& handler () { return componentHandler; }
    ProcessorControllerLink& link () { return connection; }

    /// setupProcessing, activateBus (input and output 0), setBusArrangements, setActive(true),
    /// setProcessing(true), in Ardour's order. [main thread]
    bool start (const ProcessConfig& config, std::string& error);
    /// Delivers the queue's waiting blocks, then setProcessing(false), setActive(false). [main thread]
    bool stop (std::string& error);
    bool isActive () const { return active; }
    const ProcessConfig& config () const { return processConfig; }

    /// What Ardour 7 does after an export, all on its real-time thread: setProcessing(false),
    /// setActive(false), setActive(true), setProcessing(true), here on a new thread that ends before
    /// this returns. Returns the four results in order. [main thread, calls from another thread]
    std::vector<Steinberg::tresult> restartOnAudioThread ();
    /// The process mode of the following blocks, without a new setupProcessing (Ardour switches to
    /// offline for an export this way). [main thread]
    void setBlockProcessMode (Steinberg::int32 mode) { processConfig.processMode = mode; }

    /// Queues a parameter change for the next block (sample offset 0, replacing an earlier one).
    /// [main thread]
    void queueChange (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalized);
    /// One block of numSamples through process, with the queued changes (or `changes`), then the
    /// queued changes are cleared; allocates nothing. Returns process's result. [audio thread]
    template <typename Sample>
    Steinberg::tresult process (AudioBuffers<Sample>& buffers, Steinberg::int32 numSamples,
                                ParameterChanges* changes = nullptr, ParameterChanges* outputChanges = nullptr)
    {
        Steinberg::Vst::ProcessData data;
        buffers.prepare (data, numSamples);
        data.processMode = processConfig.processMode;
        data.inputParameterChanges = changes ? changes : &pending;
        data.outputParameterChanges = outputChanges ? outputChanges : &discardedOutput;
        processContext.sampleRate = processConfig.sampleRate;
        data.processContext = &processContext;
        Steinberg::tresult result = processorPtr ? processorPtr->process (data) : Steinberg::kNotInitialized;
        processContext.projectTimeSamples += data.numSamples;
        processContext.continousTimeSamples += data.numSamples;
        if (!changes)
            pending.clear ();
        discardedOutput.clear ();
        return result;
    }

    /// Pumps the run loop for at most ms and delivers the queue's blocks. [UI thread]
    int pumpUI (int ms = 0);

    //--- Editor frame. Ardour 7: the component handler answers Linux::IRunLoop from now on and is
    //--- the frame; test host: a separate frame with the run loop. [UI thread]
    PlugFrame* beginEditorFrame ();
    /// The frame stops answering IRunLoop (Ardour 7) or loses its run loop. [UI thread]
    void endEditorFrame ();

    //--- States through memory streams. [main thread]
    bool saveStates (std::vector<char>& processorState, std::vector<char>& controllerState, std::string& error);
    /// processor setState, controller setComponentState with the same bytes, controller setState.
    bool restoreStates (const std::vector<char>& processorState, const std::vector<char>& controllerState,
                        std::string& error);
    /// processor getState -> controller setComponentState, as at insertion.
    bool syncControllerToProcessor (std::string& error);

    //--- Parameters through the controller. [main thread]
    Steinberg::int32 parameterCount () const;
    bool parameterInfo (Steinberg::int32 index, Steinberg::Vst::ParameterInfo& info) const;
    /// The id of the parameter whose title is exactly title.
    bool findParameter (const std::string& title, Steinberg::Vst::ParamID& id) const;
    /// Plain text through getParamValueByString; the controller takes the value and the next block
    /// gets it. Returns false with error for an unknown title or text the controller refuses.
    bool setParameterFromText (const std::string& title, const std::string& text,
                               Steinberg::Vst::ParamValue& normalized, std::string& error);
    /// getParamStringByValue of a normalized value, empty on refusal.
    std::string parameterText (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalized) const;
    /// The normalized value the host shows for a parameter: in its generic controls, its
    /// automation lanes and the project it saves. The test host asks the controller each time.
    /// Ardour 7 takes the registered defaults at insertion and re-reads the controller's values
    /// only on restartComponent with kParamValuesChanged; performEdit and the host's own edits
    /// (setParameterFromText) set single values. 0 for an unknown id. [main thread]
    Steinberg::Vst::ParamValue shownValue (Steinberg::Vst::ParamID id) const;

    /// The processor's reported latency in samples. [main thread]
    Steinberg::uint32 latencySamples () const { return processorPtr ? processorPtr->getLatencySamples () : 0; }

    /// Ardour's remove order: stop, disconnect both, setComponentHandler(null), controller
    /// terminate, processor terminate, then the interfaces are released. Returns the problems met
    /// (empty when every step answered kResultOk). Safe to call twice. [main thread]
    std::vector<std::string> shutdown ();

private:
    PluginInstance (std::shared_ptr<Module> module, const HostOptions& options);
    bool build (std::string& error);
    /// Ardour 7's answer to the controller's calls: the values it shows follow them.
    void followControllerCall (const EditCall& call);
    void takeRegisteredDefaults ();
    void rereadShownValues ();
    void setShownValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    // Declared first, destroyed last: the module outlives everything that came from it. The
    // context, loop and queue may be held by the module's factory, so the module keeps them too.
    std::shared_ptr<Module> loadedModule;
    HostOptions hostOptions;
    std::shared_ptr<HostContext> hostContext;
    std::shared_ptr<RunLoop> loop;
    std::shared_ptr<DataExchangeQueue> exchangeQueue;
    ComponentHandler componentHandler;
    PlugFrame editorFrame;
    ProcessorControllerLink connection;
    ParameterChanges pending;
    ParameterChanges discardedOutput;
    Steinberg::Vst::ProcessContext processContext {};
    ProcessConfig processConfig;
    bool active = false;
    bool torndown = false;
    /// Ardour 7 only: the values it shows, by ParamID.
    std::map<Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue> shownValues;
    mutable std::mutex shownValuesLock;

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<Steinberg::Vst::IDataExchangeReceiver> receiverPtr;
};

} // namespace vmeqhost
