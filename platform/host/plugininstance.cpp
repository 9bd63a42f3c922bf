/*
 * Drives one plug-in instance the way a host does. The constructor sets up the host side for the
 * chosen flavour. create and build then make the processor and controller from the module's
 * factory, initialise both with the context, connect them and hand the controller the processor's
 * state. start and stop take the processor through set-up, bus activation and processing, states
 * travel through memory streams, and parameter lookups go through the controller. For Ardour 7, a
 * shownValues map under a mutex mirrors what the host shows, fed by followControllerCall.
 * shutdown, also run by the destructor, undoes build step by step and runs at most once.
 */
#include "host/plugininstance.h"

#include "host/hoststrings.h"
#include "host/limitedstream.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

namespace {

// A null object, or any answer other than kResultOk, gives null. A successful queryInterface has
// already added a reference, so owned takes that reference over without adding another, and the
// IPtr releases it once.
template <typename Interface>
IPtr<Interface> queryFrom (FUnknown* object, const TUID iid)
{
    void* answer = nullptr;
    if (!object || object->queryInterface (iid, &answer) != kResultOk)
        return nullptr;
    return owned (static_cast<Interface*> (answer));
}

// On failure the error becomes the step name, " failed: " and the result's name. Callers chain it
// with && or ||, so evaluation stops at the first failing step and error names that step.
bool succeeded (tresult result, const std::string& step, std::string& error)
{
    if (result == kResultOk)
        return true;
    error = step + " failed: " + resultName (result);
    return false;
}

} // namespace

// The loop and the queue are always made. Which of them the context exposes depends on the flavour
// and options.
PluginInstance::PluginInstance (std::shared_ptr<Module> module, const HostOptions& options)
    : loadedModule (std::move (module)), hostOptions (options), loop (std::make_shared<RunLoop> ()),
      exchangeQueue (std::make_shared<DataExchangeQueue> ())
{
    // In Ardour 7 the loop refuses every query, the component handler doubles as the editor frame,
    // and every controller call it receives reaches followControllerCall through a lambda holding
    // this.
    if (options.flavour == HostOptions::Flavour::ardour7)
    {
        hostContext.reset (HostContext::makeArdour7 ());
        loop->setAnswersQueries (false);
        componentHandler.setActsAsFrame (true);
        componentHandler.setHostReaction ([this] (const EditCall& call) { followControllerCall (call); });
    }
    else
    {
        hostContext = std::make_shared<HostContext> ();
        hostContext->setInterfaceSupport (options.interfaceSupport);
        if (options.runLoopInContext)
            hostContext->setRunLoop (loop.get ());
        if (options.offerQueue)
            hostContext->setDataExchangeQueue (exchangeQueue.get ());
    }
    // The module keeps its own shared references, so the context, loop and queue live as long as
    // the module, even if the instance goes first.
    loadedModule->retain (hostContext);
    loadedModule->retain (loop);
    loadedModule->retain (exchangeQueue);
}

std::unique_ptr<PluginInstance> PluginInstance::create (std::shared_ptr<Module> module, const HostOptions& options,
                                                        std::string& error)
{
    // Cleared first, so a successful call always leaves error empty.
    error.clear ();
    if (!module || !module->factory ())
    {
        error = "no module loaded";
        return nullptr;
    }
    std::unique_ptr<PluginInstance> instance (new PluginInstance (std::move (module), options));
    if (!instance->build (error))
        return nullptr; // the destructor tears down whatever was built
    return instance;
}

bool PluginInstance::build (std::string& error)
{
    Module& mod = *loadedModule;
    // The context reaches the factory before any class is created. A factory without
    // IPluginFactory3 fails the build here instead of being skipped.
    if (hostOptions.flavour == HostOptions::Flavour::testHost && hostOptions.setFactoryContext)
    {
        if (!mod.factory3 ())
        {
            error = "the factory does not answer IPluginFactory3, so it cannot take a host context";
            return false;
        }
        if (!succeeded (mod.factory3 ()->setHostContext (static_cast<IHostApplication*> (hostContext.get ())),
                        "IPluginFactory3::setHostContext", error))
            return false;
    }

    // The message depends on whether a class name was asked for.
    const ClassEntry* processorClass = mod.findClass (kVstAudioEffectClass, hostOptions.processorName);
    if (!processorClass)
    {
        error = hostOptions.processorName.empty ()
                    ? "the module has no class of category \"" + std::string (kVstAudioEffectClass) + "\""
                    : "the module has no audio processor class \"" + hostOptions.processorName + "\"";
        return false;
    }
    componentPtr = mod.create<IComponent> (processorClass->cid, error);
    if (!componentPtr)
        return false;
    // One pointer, cast through IHostApplication, initialises both the processor and the
    // controller.
    FUnknown* context = static_cast<IHostApplication*> (hostContext.get ());
    if (!succeeded (componentPtr->initialize (context), "processor initialize", error))
    {
        // The pointer is dropped so that shutdown does not call terminate on a component whose
        // initialize failed.
        componentPtr = nullptr;
        return false;
    }

    alignas (8) TUID controllerCid {};
    if (!succeeded (componentPtr->getControllerClassId (controllerCid), "getControllerClassId", error))
        return false;
    // The class id the processor names must be among the factory's classes, compared with
    // iidEqual.
    auto controllerClass = std::find_if (mod.classes ().begin (), mod.classes ().end (), [&] (const ClassEntry& c) {
        return FUnknownPrivate::iidEqual (c.cid, controllerCid);
    });
    if (controllerClass == mod.classes ().end ())
    {
        error = "the processor names controller class " + cidText (controllerCid) + ", which the factory does not list";
        return false;
    }
    controllerPtr = mod.create<IEditController> (controllerCid, error);
    if (!controllerPtr)
        return false;
    if (!succeeded (controllerPtr->initialize (context), "controller initialize", error))
    {
        // As with the processor, a failed initialize leaves no controller for shutdown to
        // terminate.
        controllerPtr = nullptr;
        return false;
    }
    // The defaults are taken before the processor's state is handed over. The shown values stay at
    // these defaults until a performEdit, a host edit or restartComponent with
    // kParamValuesChanged.
    if (hostOptions.flavour == HostOptions::Flavour::ardour7)
        takeRegisteredDefaults ();
    if (!succeeded (controllerPtr->setComponentHandler (&componentHandler), "setComponentHandler", error))
        return false;

    // The link is made only when both sides answer IConnectionPoint; otherwise this step is
    // skipped without an error.
    auto processorPoint = queryFrom<IConnectionPoint> (componentPtr, IConnectionPoint_iid);
    auto controllerPoint = queryFrom<IConnectionPoint> (controllerPtr, IConnectionPoint_iid);
    if (processorPoint && controllerPoint &&
        !succeeded (connection.connect (processorPoint, controllerPoint), "connect", error))
        return false;

    // receiverPtr is null when the controller lacks IDataExchangeReceiver, and that null goes to
    // the queue as is.
    receiverPtr = queryFrom<IDataExchangeReceiver> (controllerPtr, IDataExchangeReceiver_iid);
    exchangeQueue->setReceiver (receiverPtr);

    // The knob mode's result is not checked, and controllers without IEditController2 are left
    // alone.
    if (hostOptions.flavour == HostOptions::Flavour::ardour7)
        if (auto controller2 = queryFrom<IEditController2> (controllerPtr, IEditController2_iid))
            controller2->setKnobMode (kLinearMode);

    if (!syncControllerToProcessor (error))
        return false;

    // The processor interface is queried from the component last. When it is missing, the build
    // fails with both sides initialised, and shutdown terminates them.
    processorPtr = queryFrom<IAudioProcessor> (componentPtr, IAudioProcessor_iid);
    if (!processorPtr)
    {
        error = "the processor does not answer IAudioProcessor";
        return false;
    }
    return true;
}

PluginInstance::~PluginInstance () { shutdown (); }

bool PluginInstance::start (const ProcessConfig& config, std::string& error)
{
    error.clear ();
    if (!processorPtr)
    {
        error = "no processor";
        return false;
    }
    if (active)
    {
        error = "already active";
        return false;
    }
    // The values are listed in ProcessSetup's member order: mode, sample size, maximum block,
    // rate.
    ProcessSetup setup {config.processMode, config.symbolicSampleSize, config.maxSamplesPerBlock, config.sampleRate};
    if (!succeeded (processorPtr->setupProcessing (setup), "setupProcessing", error))
        return false;
    // Only bus 0 on each side is activated. || stops at the first failure, so error names that
    // bus.
    if (!succeeded (componentPtr->activateBus (kAudio, kInput, 0, true), "activateBus(input 0)", error) ||
        !succeeded (componentPtr->activateBus (kAudio, kOutput, 0, true), "activateBus(output 0)", error))
        return false;
    SpeakerArrangement arrangement = config.arrangement;
    // An explicit arrangement wins over the channel count. Otherwise 1 channel gives kMono and 2
    // give kStereo; 6 channels stay at 0 and fail below.
    if (arrangement == 0)
        arrangement = config.channels == 1 ? SpeakerArr::kMono : config.channels == 2 ? SpeakerArr::kStereo : 0;
    if (arrangement == 0)
    {
        error = "no speaker arrangement for " + std::to_string (config.channels) + " channels";
        return false;
    }
    SpeakerArrangement inputs[] = {arrangement};
    SpeakerArrangement outputs[] = {arrangement};
    // The step name carries the arrangement's channel count, so kStereo reads
    // "setBusArrangements(2 channels)".
    if (!succeeded (processorPtr->setBusArrangements (inputs, 1, outputs, 1),
                    "setBusArrangements(" + std::to_string (SpeakerArr::getChannelCount (arrangement)) + " channels)",
                    error))
        return false;
    if (!succeeded (componentPtr->setActive (true), "setActive(true)", error))
        return false;
    // active is set before setProcessing. A setProcessing failure therefore still leaves the
    // instance active, and stop or shutdown will deactivate it.
    active = true;
    processConfig = config;
    // A fresh context puts the time counters back to zero on each start. process advances them by
    // each block's numSamples.
    processContext = ProcessContext ();
    processContext.sampleRate = config.sampleRate;
    // AudioEffect answers kNotImplemented here; hosts go on regardless.
    tresult processing = processorPtr->setProcessing (true);
    if (processing != kResultOk && processing != kNotImplemented)
    {
        error = "setProcessing(true) failed: " + resultName (processing);
        return false;
    }
    return true;
}

bool PluginInstance::stop (std::string& error)
{
    error.clear ();
    // Stopping an inactive instance succeeds and does nothing.
    if (!active)
        return true;
    // Waiting blocks are delivered while processing is still on.
    exchangeQueue->pump ();
    tresult processing = processorPtr->setProcessing (false);
    // active is cleared whatever setProcessing answered, and setActive(false) is still attempted.
    // Both failures are joined with "; ".
    active = false;
    if (processing != kResultOk && processing != kNotImplemented)
        error = "setProcessing(false) failed: " + resultName (processing);
    tresult deactivated = componentPtr->setActive (false);
    if (deactivated != kResultOk)
        error += (error.empty () ? "" : "; ") + std::string ("setActive(false) failed: ") + resultName (deactivated);
    return error.empty ();
}

std::vector<tresult> PluginInstance::restartOnAudioThread ()
{
    std::vector<tresult> results;
    // Returns an empty vector unless a processor is active. The instance's active flag and config
    // are left unchanged.
    if (!processorPtr || !active)
        return results;
    // The lambda captures results by reference, which stays valid because join returns only after
    // the thread has ended.
    std::thread audio ([&] {
        results.push_back (processorPtr->setProcessing (false));
        results.push_back (componentPtr->setActive (false));
        results.push_back (componentPtr->setActive (true));
        results.push_back (processorPtr->setProcessing (true));
    });
    audio.join ();
    return results;
}

// The point is added at offset 0, and addPoint replaces the value at an offset already present.
// Several calls before one block therefore leave only the last value.
void PluginInstance::queueChange (ParamID id, ParamValue normalized) { pending.add (id, 0, normalized); }

int PluginInstance::pumpUI (int ms)
{
    // The run loop's calls and the queue's deliveries are summed into one count.
    int calls = loop->pump (ms);
    return calls + exchangeQueue->pump ();
}

PlugFrame* PluginInstance::beginEditorFrame ()
{
    if (hostOptions.flavour == HostOptions::Flavour::ardour7)
    {
        // Either frame gets the same loop that pumpUI pumps.
        componentHandler.setRunLoop (loop.get ());
        return &componentHandler;
    }
    editorFrame.setRunLoop (loop.get ());
    return &editorFrame;
}

void PluginInstance::endEditorFrame ()
{
    // Both frames are cleared whatever the flavour, so it can be called for either.
    componentHandler.setRunLoop (nullptr);
    editorFrame.setRunLoop (nullptr);
}

bool PluginInstance::saveStates (std::vector<char>& processorState, std::vector<char>& controllerState,
                                 std::string& error)
{
    error.clear ();
    if (!componentPtr || !controllerPtr)
    {
        error = "no plug-in";
        return false;
    }
    // Each state gets its own fresh stream. The caller's vectors change only when both getState
    // calls succeed, so any failure leaves them as they were.
    auto processorStream = owned (new MemoryStream);
    if (!succeeded (componentPtr->getState (processorStream), "processor getState", error))
        return false;
    auto controllerStream = owned (new MemoryStream);
    if (!succeeded (controllerPtr->getState (controllerStream), "controller getState", error))
        return false;
    processorState = bytesOf (*processorStream);
    controllerState = bytesOf (*controllerStream);
    return true;
}

bool PluginInstance::restoreStates (const std::vector<char>& processorState, const std::vector<char>& controllerState,
                                    std::string& error)
{
    error.clear ();
    if (!componentPtr || !controllerPtr)
    {
        error = "no plug-in";
        return false;
    }
    // The processor's bytes are read twice, through two streams built from the same vector. A
    // failure stops the chain, but the steps before it stay applied.
    return succeeded (componentPtr->setState (streamWith (processorState)), "processor setState", error) &&
           succeeded (controllerPtr->setComponentState (streamWith (processorState)), "controller setComponentState",
                      error) &&
           succeeded (controllerPtr->setState (streamWith (controllerState)), "controller setState", error);
}

bool PluginInstance::syncControllerToProcessor (std::string& error)
{
    error.clear ();
    auto stream = owned (new MemoryStream);
    if (!succeeded (componentPtr->getState (stream), "processor getState", error))
        return false;
    // getState leaves the stream's position after what it wrote, so the controller reads from the
    // start only after this seek.
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    return succeeded (controllerPtr->setComponentState (stream), "controller setComponentState", error);
}

// A missing controller counts as zero parameters.
int32 PluginInstance::parameterCount () const { return controllerPtr ? controllerPtr->getParameterCount () : 0; }

bool PluginInstance::parameterInfo (int32 index, ParameterInfo& info) const
{
    // Reset first, so a failed query leaves a default-constructed ParameterInfo.
    info = ParameterInfo ();
    return controllerPtr && controllerPtr->getParameterInfo (index, info) == kResultOk;
}

bool PluginInstance::findParameter (const std::string& title, ParamID& id) const
{
    // A linear scan in which the first exact match of the UTF-8 title wins, so duplicate titles
    // resolve to the lowest index.
    for (int32 i = 0; i < parameterCount (); ++i)
    {
        ParameterInfo info;
        if (parameterInfo (i, info) && toUtf8 (info.title, 128) == title)
        {
            id = info.id;
            return true;
        }
    }
    return false;
}

bool PluginInstance::setParameterFromText (const std::string& title, const std::string& text, ParamValue& normalized,
                                           std::string& error)
{
    error.clear ();
    ParamID id = 0;
    if (!findParameter (title, id))
    {
        error = "no parameter titled \"" + title + "\"";
        return false;
    }
    // getParamValueByString takes a zero-terminated TChar string, so the terminator is appended.
    std::u16string wide = toUtf16 (text);
    std::vector<TChar> buffer (wide.begin (), wide.end ());
    buffer.push_back (0);
    ParamValue value = 0.0;
    tresult result = controllerPtr->getParamValueByString (id, buffer.data (), value);
    if (result != kResultOk)
    {
        error = "\"" + text + "\" is not a value of " + title + " (" + resultName (result) + ")";
        return false;
    }
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value >= 0.0 && value <= 1.0))
    {
        error = "the controller turned \"" + text + "\" into the normalized value " + std::to_string (value) +
                ", outside 0..1";
        return false;
    }
    // The controller takes the value, the next block gets it at offset 0, and the shown value
    // follows. setShownValue only changes ids already in the map.
    controllerPtr->setParamNormalized (id, value);
    queueChange (id, value);
    setShownValue (id, value);
    normalized = value;
    return true;
}

std::string PluginInstance::parameterText (ParamID id, ParamValue normalized) const
{
    // Zero-initialised. A missing controller or a refusal gives an empty string.
    String128 text {};
    if (!controllerPtr || controllerPtr->getParamStringByValue (id, normalized, text) != kResultOk)
        return {};
    return toUtf8 (text, 128);
}

ParamValue PluginInstance::shownValue (ParamID id) const
{
    // Only Ardour 7 fills the map, so every other flavour reads the controller directly.
    if (hostOptions.flavour != HostOptions::Flavour::ardour7)
        return controllerPtr ? controllerPtr->getParamNormalized (id) : 0.0;
    std::lock_guard<std::mutex> guard (shownValuesLock);
    const auto found = shownValues.find (id);
    return found != shownValues.end () ? found->second : 0.0;
}

void PluginInstance::takeRegisteredDefaults ()
{
    // The map is rebuilt from scratch, so it holds exactly the ids the controller lists at that
    // moment, each at its default.
    std::lock_guard<std::mutex> guard (shownValuesLock);
    shownValues.clear ();
    for (int32 i = 0; i < parameterCount (); ++i)
    {
        ParameterInfo info;
        if (parameterInfo (i, info))
            shownValues[info.id] = info.defaultNormalizedValue;
    }
}

void PluginInstance::rereadShownValues ()
{
    std::lock_guard<std::mutex> guard (shownValuesLock);
    // Only ids already in the map are refreshed; parameters the controller lists later stay
    // absent. followControllerCall, its caller here, checks controllerPtr first.
    for (auto& entry : shownValues)
        entry.second = controllerPtr->getParamNormalized (entry.first);
}

void PluginInstance::followControllerCall (const EditCall& call)
{
    if (!controllerPtr)
        return;
    // restartComponent without kParamValuesChanged and every other call kind leave the shown
    // values alone.
    if (call.kind == EditCall::restartComponent && (call.flags & kParamValuesChanged))
        rereadShownValues ();
    else if (call.kind == EditCall::performEdit)
        setShownValue (call.id, call.value);
}

void PluginInstance::setShownValue (ParamID id, ParamValue value)
{
    std::lock_guard<std::mutex> guard (shownValuesLock);
    const auto found = shownValues.find (id);
    // Unknown ids are ignored, so a performEdit for an id missing at insertion adds nothing.
    if (found != shownValues.end ())
        found->second = value;
}

std::vector<std::string> PluginInstance::shutdown ()
{
    std::vector<std::string> problems;
    // A second call, such as the destructor's after an explicit shutdown, finds torndown set and
    // returns an empty list.
    if (torndown)
        return problems;
    torndown = true;
    // Failed steps are recorded and teardown goes on, so every later step still runs.
    auto note = [&] (tresult result, const char* step) {
        if (result != kResultOk)
            problems.push_back (std::string (step) + ": " + resultName (result));
    };
    if (active)
    {
        std::string error;
        if (!stop (error))
            problems.push_back (error);
    }
    // The link is cut before either side terminates, so the proxies carry nothing between two
    // terminating objects.
    if (connection.isConnected ())
        note (connection.disconnect (), "disconnect");
    // The queue loses its receiver before the controller terminates.
    exchangeQueue->setReceiver (nullptr);
    receiverPtr = nullptr;
    if (controllerPtr)
    {
        // The handler is cleared before the controller terminates, and the controller terminates
        // before the processor.
        note (controllerPtr->setComponentHandler (nullptr), "setComponentHandler(null)");
        note (controllerPtr->terminate (), "controller terminate");
    }
    if (componentPtr)
        note (componentPtr->terminate (), "processor terminate");
    // processorPtr was queried from the component, so it is only released here and gets no
    // terminate of its own.
    processorPtr = nullptr;
    controllerPtr = nullptr;
    componentPtr = nullptr;
    return problems;
}

} // namespace vmeqhost
