// AudioEffect: the default answers that a processor built on it inherits.

#include "public.sdk/source/vst/vstaudioeffect.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

namespace vst3test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Exposes AudioEffect's protected setup and context-requirement members so tests can read and
// modify them directly.
class Effect : public AudioEffect
{
public:
    const ProcessSetup& setup () const { return processSetup; }
    ProcessContextRequirements& requirements () { return processContextRequirements; }
};

class AudioEffectTest : public ::testing::Test
{
protected:
    AudioEffectTest ()
    {
        effect->addAudioInput (STR16 ("In"), SpeakerArr::kStereo);
        effect->addAudioOutput (STR16 ("Out"), SpeakerArr::kStereo);
    }
    // owned adopts the initial reference, so the fixture's IPtr is the sole owner, giving the
    // refcount of 1 checked at the end of the interface test.
    IPtr<Effect> effect = owned (new Effect ());
};

TEST_F (AudioEffectTest, DefaultSetupAndAnswers)
{
    // A separate effect without buses, so the defaults are checked on an untouched object.
    IPtr<Effect> fresh = owned (new Effect ());
    EXPECT_EQ (fresh->setup ().maxSamplesPerBlock, 1024);
    EXPECT_EQ (fresh->setup ().processMode, kRealtime);
    EXPECT_EQ (fresh->setup ().sampleRate, 44100.0);
    EXPECT_EQ (fresh->setup ().symbolicSampleSize, kSample32);
    EXPECT_EQ (fresh->getLatencySamples (), 0u);
    EXPECT_EQ (fresh->getTailSamples (), kNoTail);
    EXPECT_EQ (fresh->setProcessing (true), kNotImplemented);
    ProcessData data;
    EXPECT_EQ (fresh->process (data), kNotImplemented);
    EXPECT_EQ (fresh->getProcessContextRequirements (), 0u);
    // Each need call returns the object, so chained calls accumulate flags into the OR of tempo
    // and transport state.
    fresh->requirements ().needTempo ().needTransportState ();
    EXPECT_EQ (fresh->getProcessContextRequirements (),
               uint32 (IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTransportState));
}

TEST_F (AudioEffectTest, SampleSizes)
{
    EXPECT_EQ (effect->canProcessSampleSize (kSample32), kResultTrue);
    EXPECT_EQ (effect->canProcessSampleSize (kSample64), kResultFalse);
    // An unknown sample size is refused like 64-bit.
    EXPECT_EQ (effect->canProcessSampleSize (-1), kResultFalse);
}

TEST_F (AudioEffectTest, RefusedSampleSizeStillStoresTheRest)
{
    // A 64-bit setup is refused, yet sample rate, block size and mode are stored while the sample
    // size stays 32-bit; resending with 32-bit then succeeds.
    ProcessSetup setup {kOffline, kSample64, 256, 96000.0};
    EXPECT_EQ (effect->setupProcessing (setup), kResultFalse);
    EXPECT_EQ (effect->setup ().sampleRate, 96000.0);
    EXPECT_EQ (effect->setup ().maxSamplesPerBlock, 256);
    EXPECT_EQ (effect->setup ().processMode, kOffline);
    EXPECT_EQ (effect->setup ().symbolicSampleSize, kSample32);
    setup.symbolicSampleSize = kSample32;
    EXPECT_EQ (effect->setupProcessing (setup), kResultOk);
}

TEST_F (AudioEffectTest, BusesAreAppendedAndFoundByIndex)
{
    EXPECT_EQ (effect->getBusCount (kAudio, kInput), 1);
    ASSERT_NE (effect->getAudioInput (0), nullptr);
    EXPECT_EQ (effect->getAudioInput (0)->getArrangement (), SpeakerArr::kStereo);
    // Out-of-range or negative indexes give nullptr rather than failing.
    EXPECT_EQ (effect->getAudioInput (1), nullptr);
    EXPECT_EQ (effect->getAudioOutput (-1), nullptr);
    EXPECT_EQ (effect->getEventInput (0), nullptr);
    // The new event bus becomes event input 0, and its channel count of 4 is what getBusInfo
    // reports.
    auto* events = effect->addEventInput (STR16 ("Events"), 4);
    EXPECT_EQ (effect->getEventInput (0), events);
    BusInfo info {};
    EXPECT_EQ (effect->getBusInfo (kEvent, kInput, 0, info), kResultTrue);
    EXPECT_EQ (info.channelCount, 4);
}

// One row: counts passed in, whether both arrays are null, the expected result, and input bus 0's
// arrangement afterwards.
struct ArrangementCase
{
    int32 numIns, numOuts;
    bool nullArrays;
    tresult result;
    SpeakerArrangement expectedInput;
};

class AudioEffectArrangements : public AudioEffectTest, public ::testing::WithParamInterface<ArrangementCase>
{
};

TEST_P (AudioEffectArrangements, SetBusArrangements)
{
    const auto& c = GetParam ();
    // Mono differs from the fixture's stereo, so a successful change is visible in expectedInput.
    SpeakerArrangement ins[2] = {SpeakerArr::kMono, SpeakerArr::kMono};
    SpeakerArrangement outs[2] = {SpeakerArr::k51, SpeakerArr::k51};
    EXPECT_EQ (effect->setBusArrangements (c.nullArrays ? nullptr : ins, c.numIns,
                                           c.nullArrays ? nullptr : outs, c.numOuts),
               c.result);
    SpeakerArrangement arr = 0;
    EXPECT_EQ (effect->getBusArrangement (kInput, 0, arr), kResultTrue);
    EXPECT_EQ (arr, c.expectedInput);
}

// Counts matching the one input and one output apply mono; zero counts succeed but change nothing;
// a negative count or null arrays give kInvalidArgument; a count mismatch gives kResultFalse and
// leaves stereo.
INSTANTIATE_TEST_SUITE_P (Cases, AudioEffectArrangements,
                          ::testing::Values (ArrangementCase {1, 1, false, kResultTrue, SpeakerArr::kMono},
                                             ArrangementCase {0, 0, false, kResultTrue, SpeakerArr::kStereo},
                                             ArrangementCase {-1, 1, false, kInvalidArgument, SpeakerArr::kStereo},
                                             ArrangementCase {2, 1, false, kResultFalse, SpeakerArr::kStereo},
                                             ArrangementCase {1, 2, false, kResultFalse, SpeakerArr::kStereo},
                                             ArrangementCase {1, 1, true, kInvalidArgument, SpeakerArr::kStereo}));

TEST_F (AudioEffectTest, BusArrangementOfAMissingBus)
{
    SpeakerArrangement arr = 0;
    // Only output 0 exists, so index 1, like a negative index, is invalid.
    EXPECT_EQ (effect->getBusArrangement (kOutput, 1, arr), kInvalidArgument);
    EXPECT_EQ (effect->getBusArrangement (kInput, -1, arr), kInvalidArgument);
}

TEST_F (AudioEffectTest, AnswersItsInterfacesThenComponents)
{
    for (const auto* iid : {&IAudioProcessor::iid, &IProcessContextRequirements::iid, &IComponent::iid,
                            &IConnectionPoint::iid, &IPluginBase::iid, &FUnknown::iid})
    {
        void* obj = nullptr;
        EXPECT_EQ (effect->queryInterface (*iid, &obj), kResultOk);
        ASSERT_NE (obj, nullptr);
        // Each successful query adds a reference; releasing it keeps the count at 1 for the check
        // below.
        static_cast<FUnknown*> (obj)->release ();
    }
    void* obj = nullptr;
    // An interface the effect lacks leaves the out pointer null.
    EXPECT_EQ (effect->queryInterface (IEditController::iid, &obj), kNoInterface);
    EXPECT_EQ (obj, nullptr);
    EXPECT_EQ (effect->getRefCount (), 1);
}

TEST_F (AudioEffectTest, AudioProcessorInterfaceReachesTheSameObject)
{
    // The cast through IComponent picks one FUnknown base; the query must still land on the same
    // IAudioProcessor pointer as a direct cast.
    FUnknownPtr<IAudioProcessor> processor (static_cast<IComponent*> (effect.get ()));
    ASSERT_TRUE (processor);
    EXPECT_EQ (processor->canProcessSampleSize (kSample32), kResultTrue);
    EXPECT_EQ (static_cast<IAudioProcessor*> (effect.get ()), processor.get ());
}

} // namespace
} // namespace vst3test
