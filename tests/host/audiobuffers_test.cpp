/*
 * Tests AudioBuffers for float and double samples. prepare must fill a ProcessData with one input
 * bus and one output bus of the buffer's channel count, point them at the buffer's own channel
 * arrays and cut the block length to the capacity. Buffers built in place share channel pointers,
 * and silence flags pass in and out through the buses. The typed suite runs each test once per
 * sample type, and the two helpers pick the 32- or 64-bit channel array to match.
 */
#include "host/audiobuffers.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

template <typename Sample>
Sample** inputChannels (ProcessData& data)
{
    // if constexpr compiles only the branch for the sample type, because channelBuffers32 and
    // channelBuffers64 have different pointer types.
    if constexpr (std::is_same_v<Sample, float>)
        return data.inputs[0].channelBuffers32;
    else
        return data.inputs[0].channelBuffers64;
}

template <typename Sample>
Sample** outputChannels (ProcessData& data)
{
    if constexpr (std::is_same_v<Sample, float>)
        return data.outputs[0].channelBuffers32;
    else
        return data.outputs[0].channelBuffers64;
}

template <typename Sample>
class AudioBuffersTest : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (AudioBuffersTest, SampleTypes);

} // namespace

TYPED_TEST (AudioBuffersTest, PreparesProcessDataForTheSampleType)
{
    for (int32 channels : {1, 2})
    {
        AudioBuffers<TypeParam> buffers (channels, 256);
        // The first value goes into every input sample and the second into every output sample, as
        // the checks of input index 255 and output index 0 below show.
        buffers.fill (TypeParam (0.25), TypeParam (-9));
        ProcessData data;
        buffers.prepare (data, 100);
        EXPECT_EQ (data.symbolicSampleSize, (std::is_same_v<TypeParam, float> ? kSample32 : kSample64));
        EXPECT_EQ (data.numSamples, 100);
        ASSERT_EQ (data.numInputs, 1);
        ASSERT_EQ (data.numOutputs, 1);
        EXPECT_EQ (data.inputs[0].numChannels, channels);
        EXPECT_EQ (data.outputs[0].numChannels, channels);
        for (int32 c = 0; c < channels; ++c)
        {
            EXPECT_EQ (inputChannels<TypeParam> (data)[c], buffers.input (c));
            // Without the in-place flag each output channel must be its own array, apart from the
            // input.
            EXPECT_NE (outputChannels<TypeParam> (data)[c], buffers.input (c));
            EXPECT_EQ (buffers.input (c)[255], TypeParam (0.25));
            EXPECT_EQ (buffers.output (c)[0], TypeParam (-9));
        }
        // A request of 100000 samples against a capacity of 256 is cut to 256.
        buffers.prepare (data, 100000);
        EXPECT_EQ (data.numSamples, 256) << "cut to the capacity";
    }
}

TYPED_TEST (AudioBuffersTest, InPlaceSharesTheChannelPointers)
{
    // The third constructor argument set to true asks for in-place buffers.
    AudioBuffers<TypeParam> buffers (2, 64, true);
    ProcessData data;
    buffers.prepare (data, 64);
    for (int32 c = 0; c < 2; ++c)
        EXPECT_EQ (outputChannels<TypeParam> (data)[c], inputChannels<TypeParam> (data)[c]);
    EXPECT_TRUE (buffers.isInPlace ());
}

TYPED_TEST (AudioBuffersTest, SilenceFlagsInAndOut)
{
    AudioBuffers<TypeParam> buffers (2, 64);
    buffers.setInputSilenceFlags (0x3);
    ProcessData data;
    buffers.prepare (data, 64);
    EXPECT_EQ (data.inputs[0].silenceFlags, 0x3u);
    // The test writes the flag where a plug-in's process call would; outputSilenceFlags reads it
    // back from the output bus.
    data.outputs[0].silenceFlags = 0x1;
    EXPECT_EQ (buffers.outputSilenceFlags (), 0x1u);
    // A second prepare clears the output flags, so the 0x1 written above reads back as 0.
    buffers.prepare (data, 64);
    EXPECT_EQ (buffers.outputSilenceFlags (), 0u) << "each block starts with the output flags clear";
}
