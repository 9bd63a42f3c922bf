/*
 * Gives an effect component the default IAudioProcessor behaviour and keeps its four bus lists.
 * Every add method appends through appendBus, and every get method looks up through busAt.
 * setBusArrangements and getBusArrangement reach the audio lists only through those getters.
 * setupProcessing copies the host's set-up into processSetup, and canProcessSampleSize decides
 * which sample size it keeps.
 */
#include "public.sdk/source/vst/vstaudioeffect.h"

namespace Steinberg {
namespace Vst {

namespace {

// Gives nullptr for a negative index or one at or past the list's end, so host indices can be
// passed in unchecked; FCast then gives the entry as BusType.
template <typename BusType>
BusType* busAt (BusList& list, int32 index)
{
    if (index < 0 || index >= static_cast<int32> (list.size ()))
        return nullptr;
    return FCast<BusType> (list.at (static_cast<size_t> (index)).get ());
}

// Builds the bus from the forwarded arguments and returns a raw pointer that stays valid as long
// as the list keeps the entry.
template <typename BusType, typename... Args>
BusType* appendBus (BusList& list, Args&&... args)
{
    auto* bus = new BusType (std::forward<Args> (args)...);
    list.push_back (IPtr<Vst::Bus> (bus, false)); // the list takes the creation reference
    return bus;
}

} // namespace

AudioEffect::AudioEffect ()
{
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.processMode = kRealtime;
    processSetup.sampleRate = 44100.0;
    processSetup.symbolicSampleSize = kSample32;
}

AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                      int32 flags)
{
    return appendBus<AudioBus> (audioInputs, name, busType, flags, arr);
}

AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType,
                                       int32 flags)
{
    return appendBus<AudioBus> (audioOutputs, name, busType, flags, arr);
}

EventBus* AudioEffect::addEventInput (const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return appendBus<EventBus> (eventInputs, name, busType, flags, channels);
}

EventBus* AudioEffect::addEventOutput (const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return appendBus<EventBus> (eventOutputs, name, busType, flags, channels);
}

AudioBus* AudioEffect::getAudioInput (int32 index) { return busAt<AudioBus> (audioInputs, index); }
AudioBus* AudioEffect::getAudioOutput (int32 index) { return busAt<AudioBus> (audioOutputs, index); }
EventBus* AudioEffect::getEventInput (int32 index) { return busAt<EventBus> (eventInputs, index); }
EventBus* AudioEffect::getEventOutput (int32 index) { return busAt<EventBus> (eventOutputs, index); }

tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
    // Checks run in this order: negative counts, then more arrangements than buses (numIns 3 with
    // two input buses gives kResultFalse and changes nothing), then a null array with a positive
    // count.
    if (numIns < 0 || numOuts < 0)
        return kInvalidArgument;
    if (numIns > static_cast<int32> (audioInputs.size ()) ||
        numOuts > static_cast<int32> (audioOutputs.size ()))
        return kResultFalse;
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    // With fewer arrangements than buses, only the first buses change and the rest keep theirs.
    for (int32 i = 0; i < numIns; ++i)
        if (auto* bus = getAudioInput (i))
            bus->setArrangement (inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        if (auto* bus = getAudioOutput (i))
            bus->setArrangement (outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                   SpeakerArrangement& arr)
{
    // Any direction other than kInput selects an output bus.
    AudioBus* bus = dir == kInput ? getAudioInput (index) : getAudioOutput (index);
    if (!bus)
        return kInvalidArgument;
    arr = bus->getArrangement ();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API AudioEffect::getLatencySamples () { return 0; }

tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& setup)
{
    // These three fields take the host values even when the sample size is then refused: asking
    // for kSample64 stores the new rate and block size but leaves symbolicSampleSize at its old
    // value.
    processSetup.maxSamplesPerBlock = setup.maxSamplesPerBlock;
    processSetup.processMode = setup.processMode;
    processSetup.sampleRate = setup.sampleRate;
    if (canProcessSampleSize (setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup.symbolicSampleSize = setup.symbolicSampleSize;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing (TBool /*state*/) { return kNotImplemented; }

tresult PLUGIN_API AudioEffect::process (ProcessData& /*data*/) { return kNotImplemented; }

uint32 PLUGIN_API AudioEffect::getTailSamples () { return kNoTail; }

uint32 PLUGIN_API AudioEffect::getProcessContextRequirements ()
{
    // Returns whatever flags a derived class has set on the protected member; the base never sets
    // any here.
    return processContextRequirements.flags;
}

} // namespace Vst
} // namespace Steinberg
