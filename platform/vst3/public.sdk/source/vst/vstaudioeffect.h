#pragma once
// Base class of an audio-effect component: Component (buses, controller class, connection
// point) plus IAudioProcessor and IProcessContextRequirements with the SDK's default answers.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/vst/utility/processcontextrequirements.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vstcomponent.h"

namespace Steinberg {
namespace Vst {

class AudioEffect : public Component, public IAudioProcessor, public IProcessContextRequirements
{
public:
    /// Stored set-up starts at 44100 Hz, 1024 samples per block, real-time, 32-bit samples.
    AudioEffect ();

    /// [main thread] Append an audio bus; the bus list holds the only reference.
    AudioBus* addAudioInput (const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput (const TChar* name, SpeakerArrangement arr, BusType busType = kMain,
                              int32 flags = BusInfo::kDefaultActive);
    /// [main thread] Append an event bus.
    EventBus* addEventInput (const TChar* name, int32 channels = 16, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput (const TChar* name, int32 channels = 16, BusType busType = kMain,
                              int32 flags = BusInfo::kDefaultActive);

    /// [any thread] The bus at index, or nullptr when there is none.
    AudioBus* getAudioInput (int32 index);
    AudioBus* getAudioOutput (int32 index);
    EventBus* getEventInput (int32 index);
    EventBus* getEventOutput (int32 index);

    //--- IAudioProcessor
    /// [main thread] kInvalidArgument for negative counts, kResultFalse for more arrangements than
    /// buses; else the arrangements go onto the first buses as given.
    tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                           SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    /// [main thread] kInvalidArgument for a bus that does not exist.
    tresult PLUGIN_API getBusArrangement (BusDirection dir, int32 index,
                                          SpeakerArrangement& arr) SMTG_OVERRIDE;
    /// [any thread] Only 32-bit samples.
    tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
    /// [any thread] 0.
    uint32 PLUGIN_API getLatencySamples () SMTG_OVERRIDE;
    /// [main thread] Stores mode, block size and rate; stores the sample size only if
    /// canProcessSampleSize accepts it (else kResultFalse).
    tresult PLUGIN_API setupProcessing (ProcessSetup& setup) SMTG_OVERRIDE;
    /// kNotImplemented.
    tresult PLUGIN_API setProcessing (TBool state) SMTG_OVERRIDE;
    /// kNotImplemented.
    tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;
    /// kNoTail.
    uint32 PLUGIN_API getTailSamples () SMTG_OVERRIDE;

    //--- IProcessContextRequirements
    uint32 PLUGIN_API getProcessContextRequirements () SMTG_OVERRIDE;

    OBJ_METHODS (AudioEffect, Component)
    DEFINE_INTERFACES
        DEF_INTERFACE (IAudioProcessor)
        DEF_INTERFACE (IProcessContextRequirements)
    END_DEFINE_INTERFACES (Component)
    REFCOUNT_METHODS (Component)

protected:
    ProcessSetup processSetup;
    ProcessContextRequirements processContextRequirements;
};

} // namespace Vst
} // namespace Steinberg
