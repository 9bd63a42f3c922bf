// Bus arrangements and blocks that do not fit them, through the loaded bundle: what the processor
// refuses is answered with a result code and leaves an arrangement it supports; a block whose buses
// have other channel counts than arranged is processed without touching memory it was not given.

#include "bundlehost.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class BundleBuses : public BundleTest
{
protected:
    void SetUp () override
    {
        BundleTest::SetUp ();
        instance = insert ();
        ASSERT_NE (instance, nullptr);
    }

    /// The arrangement that bus 0 of the direction now reports.
    SpeakerArrangement arrangementOf (BusDirection direction)
    {
        SpeakerArrangement arrangement = 0;
        EXPECT_EQ (instance->processor ()->getBusArrangement (direction, 0, arrangement), kResultOk);
        return arrangement;
    }

    std::unique_ptr<vmeqhost::PluginInstance> instance;
};

TEST_F (BundleBuses, MonoAndStereoAreTakenOnBothSides)
{
    for (SpeakerArrangement arrangement : {SpeakerArr::kMono, SpeakerArr::kStereo, SpeakerArr::kMono})
    {
        SCOPED_TRACE (arrangement);
        SpeakerArrangement in = arrangement, out = arrangement;
        ASSERT_EQ (instance->processor ()->setBusArrangements (&in, 1, &out, 1), kResultOk);
        EXPECT_EQ (arrangementOf (kInput), arrangement);
        EXPECT_EQ (arrangementOf (kOutput), arrangement);
    }
}

TEST_F (BundleBuses, OtherArrangementsAreRefusedAndLeaveOneThatWorks)
{
    struct Case
    {
        const char* what;
        std::vector<SpeakerArrangement> inputs;
        std::vector<SpeakerArrangement> outputs;
        bool nullInputs;
    };
    const Case cases[] = {
        {"mono to stereo", {SpeakerArr::kMono}, {SpeakerArr::kStereo}, false},
        {"stereo to mono", {SpeakerArr::kStereo}, {SpeakerArr::kMono}, false},
        {"5.1", {SpeakerArr::k51}, {SpeakerArr::k51}, false},
        {"no buses", {}, {}, false},
        {"two input buses", {SpeakerArr::kStereo, SpeakerArr::kStereo}, {SpeakerArr::kStereo}, false},
        {"empty arrangement", {SpeakerArr::kEmpty}, {SpeakerArr::kEmpty}, false},
        {"count without an array", {}, {SpeakerArr::kStereo}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto inputs = c.inputs;
        auto outputs = c.outputs;
        const int32 numIns = c.nullInputs ? 1 : int32 (inputs.size ());
        const tresult result = instance->processor ()->setBusArrangements (
            c.nullInputs || inputs.empty () ? nullptr : inputs.data (), numIns,
            outputs.empty () ? nullptr : outputs.data (), int32 (outputs.size ()));
        EXPECT_NE (result, kResultOk);
        const SpeakerArrangement in = arrangementOf (kInput);
        EXPECT_TRUE (in == SpeakerArr::kMono || in == SpeakerArr::kStereo) << in;
        EXPECT_EQ (arrangementOf (kOutput), in);
    }
}

struct ChannelCase
{
    int32 inChannels;
    int32 outChannels;
    bool silentInput; ///< every input channel flagged silent
};

std::string describe (const ChannelCase& c)
{
    return std::to_string (c.inChannels) + (c.silentInput ? " silent" : "") + " in, " +
           std::to_string (c.outChannels) + " out";
}

/// Blocks of each case through the started (stereo) instance: every output channel that the host
/// gave is written with finite audio, and a proper block plays afterwards.
void expectEveryOutputWritten (vmeqhost::PluginInstance& instance, std::initializer_list<ChannelCase> cases)
{
    constexpr int32 kSamples = 300;
    constexpr float kMarker = 9.0f;
    for (const ChannelCase& c : cases)
    {
        SCOPED_TRACE (describe (c));
        vmeqhost::AudioBuffers<float> in (c.inChannels, kSamples);
        vmeqhost::AudioBuffers<float> out (c.outChannels, kSamples);
        in.fill (c.silentInput ? 0.0f : 0.5f);
        out.fill (0.0f, kMarker);
        in.setInputSilenceFlags (c.silentInput ? (uint64 (1) << c.inChannels) - 1 : 0);
        ProcessData data;
        in.prepare (data, kSamples);
        data.outputs = &out.outputBuses ();
        const tresult result = instance.processor ()->process (data);
        EXPECT_TRUE (result == kResultOk || result == kResultFalse || result == kInvalidArgument)
            << vmeqhost::resultName (result);
        for (int32 ch = 0; ch < c.outChannels; ++ch)
            for (int32 i = 0; i < kSamples; ++i)
                ASSERT_TRUE (std::isfinite (out.output (ch)[i]) && std::abs (out.output (ch)[i]) < kMarker)
                    << "channel " << ch << " sample " << i << " left at " << out.output (ch)[i];
    }
    vmeqhost::AudioBuffers<float> stereo (2, kSamples);
    stereo.fill (0.5f, kMarker);
    EXPECT_EQ (instance.process (stereo, kSamples), kResultOk);
    EXPECT_NE (stereo.output (0)[kSamples - 1], kMarker);
}

TEST_F (BundleBuses, BlocksWithOtherChannelCountsThanArrangedWriteEveryOutput)
{
    std::string error;
    ASSERT_TRUE (instance->start ({}, error)) << error; // stereo
    expectEveryOutputWritten (*instance, {{1, 2, false}, {2, 1, false}, {2, 0, false}, {3, 3, false},
                                          {1, 1, false}, {2, 2, true}, {1, 1, true}, {3, 2, true}});
}

// Silent input with more output than input channels: the processor's silent path clears only the
// channels both buses have, so the others keep whatever the host's buffer held. Enable once the
// processor clears every output channel there.
TEST_F (BundleBuses, SilentInputWithMoreOutputChannelsWritesEveryOutput)
{
    std::string error;
    ASSERT_TRUE (instance->start ({}, error)) << error;
    expectEveryOutputWritten (*instance, {{0, 2, false}, {1, 2, true}});
}

} // namespace
} // namespace vmeqbundle
