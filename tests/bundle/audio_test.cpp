// Audio through the loaded bundle against the processor linked into this test: the same blocks
// with the same parameter changes give the same samples, bit for bit, for both sample sizes,
// mono and stereo, with and without oversampling.

#include "bundlehost.h"

#include "common/paramids.h"
#include "processor/vmeq_processor.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <cstring>
#include <random>

namespace vmeqbundle {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// One parameterized run. The first three fields are given by position in the case list, so a case
// that names only three leaves inPlace false.
struct AudioCase
{
    double sampleRate;
    int32 channels;
    bool doublePrecision;
    /// The bundle's output overwrites its input, as hosts often do; the linked processor keeps
    /// separate buffers, so in-place must give the same samples as out of place.
    bool inPlace = false;
};

// Builds the test name from the case. For example {44100, 2, false, true} gives
// "44100Hz_stereo_32bit_inplace". int() cuts the rate to whole hertz, and the ten listed cases all
// give different names, as gtest requires.
std::string caseText (const AudioCase& c)
{
    return std::to_string (int (c.sampleRate)) + "Hz_" + (c.channels == 1 ? "mono_" : "stereo_") +
           (c.doublePrecision ? "64bit" : "32bit") + (c.inPlace ? "_inplace" : "");
}

std::string caseName (const ::testing::TestParamInfo<AudioCase>& info) { return caseText (info.param); }

// gtest finds this printer by argument-dependent lookup in the case's namespace, so a failing case
// is shown by its name rather than as raw bytes.
void PrintTo (const AudioCase& c, std::ostream* out) { *out << caseText (c); }

/// The parameter changes of block `block`: bands switched on and reshaped, Level moved, Bypass
/// in and out, several points in one queue (only the last counts).
void changesFor (int block, vmeqhost::ParameterChanges& changes)
{
    // Clearing first means a block with no case below sends an empty queue instead of the previous
    // block's points. The bundle and the linked processor read this same object.
    changes.clear ();
    switch (block)
    {
        case 1:
            // Adding b to Band1_In and Band1_dB reaches five ids of each kind, so each kind's band
            // ids must run in sequence. The five gains come out as 0.2, 0.35, 0.5, 0.65 and 0.8.
            for (int b = 0; b < 5; ++b)
            {
                changes.add (tolvane::Band1_In + uint32 (b), 0, 1.0);
                changes.add (tolvane::Band1_dB + uint32 (b), 0, 0.2 + 0.15 * b);
            }
            break;
        case 3:
            changes.add (tolvane::Band2_Type, 0, 1.0 / 6.0); // Low Shelf
            changes.add (tolvane::Band4_Type, 0, 5.0 / 6.0); // Low Pass
            changes.add (tolvane::Band4_Order, 0, 1.0);      // 24 dB/oct
            changes.add (tolvane::Band3_Q, 0, 0.9);
            break;
        case 5:
            // Block sizes in the audio test are random, so offset 40 can lie past the end of a
            // short block 5.
            changes.add (tolvane::Level, 3, 0.1);
            changes.add (tolvane::Level, 40, 0.8);
            changes.add (tolvane::Band5_Hz, 0, 0.95);
            break;
        case 7:
            // Bypass goes on in block 7 and off in block 9, so blocks 7 and 8 play bypassed. Block
            // 9 leaves bypass in the same queue that reshapes band 1.
            changes.add (tolvane::Bypass, 0, 1.0);
            break;
        case 9:
            changes.add (tolvane::Bypass, 0, 0.0);
            changes.add (tolvane::Band1_Type, 0, 1.0); // High Pass
            changes.add (tolvane::Band1_Hz, 0, 0.5);
            break;
        default:
            break;
    }
}

// Writes the first `samples` frames of every channel: a sine of 0.013·(c+1) radians per sample
// plus uniform noise in ±0.3, so magnitudes stay below 0.8. position advances once per frame and
// carries across calls, keeping the sine continuous between blocks. Noise is drawn frame by frame
// and channel by channel, so the drawn sequence depends on the channel count.
template <typename Sample>
void fillInput (vmeqhost::AudioBuffers<Sample>& buffers, int32 samples, std::mt19937& random, int64_t& position)
{
    std::uniform_real_distribution<double> noise (-0.3, 0.3);
    for (int32 i = 0; i < samples; ++i, ++position)
        for (int32 c = 0; c < buffers.channelCount (); ++c)
            buffers.input (c)[i] = Sample (0.5 * std::sin (0.013 * double (position) * (c + 1)) + noise (random));
}

/// The linked processor set up as the test host sets up the bundle's.
struct LinkedProcessor
{
    // Handed back with release() in the destructor. Copying is deleted so that this happens once
    // per object.
    tolvane::VMEQ_Processor* p = new tolvane::VMEQ_Processor;
    LinkedProcessor (const LinkedProcessor&) = delete;
    LinkedProcessor& operator= (const LinkedProcessor&) = delete;
    LinkedProcessor (FUnknown* context, const vmeqhost::ProcessConfig& config)
    {
        EXPECT_EQ (p->initialize (context), kResultOk);
        // The fields of ProcessSetup in declaration order: process mode, symbolic sample size,
        // maximum block size, sample rate.
        ProcessSetup setup {config.processMode, config.symbolicSampleSize, config.maxSamplesPerBlock, config.sampleRate};
        EXPECT_EQ (p->setupProcessing (setup), kResultOk);
        // Any channel count other than 1 is arranged as stereo.
        SpeakerArrangement arrangement = config.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        EXPECT_EQ (p->setBusArrangements (&arrangement, 1, &arrangement, 1), kResultOk);
        EXPECT_EQ (p->setActive (true), kResultOk);
        p->setProcessing (true);
    }
    // Tears down in the reverse of the constructor's order.
    ~LinkedProcessor ()
    {
        p->setProcessing (false);
        p->setActive (false);
        p->terminate ();
        p->release ();
    }
};

class BundleAudio : public BundleTest, public ::testing::WithParamInterface<AudioCase>
{
protected:
    template <typename Sample>
    void compare ()
    {
        const auto& c = GetParam ();
        auto instance = insert ();
        ASSERT_NE (instance, nullptr);
        vmeqhost::ProcessConfig config;
        config.sampleRate = c.sampleRate;
        config.channels = c.channels;
        config.maxSamplesPerBlock = 1024;
        // Taking the symbolic size from the buffer type makes the bundle and the linked processor
        // run at the same precision as the samples compared.
        config.symbolicSampleSize = vmeqhost::AudioBuffers<Sample>::symbolicSampleSize;
        std::string error;
        ASSERT_TRUE (instance->start (config, error)) << error;
        // The 44100 cases expect a latency of 17 samples and the 96000 cases none. The linked
        // processor must then report the same value.
        EXPECT_EQ (instance->latencySamples (), c.sampleRate <= 48000.0 ? 17u : 0u);

        vmeqhost::HostContext linkedContext;
        // The linked processor gets its own host context. The cast selects the IHostApplication
        // base as the FUnknown passed to initialize.
        LinkedProcessor linked (static_cast<IHostApplication*> (&linkedContext), config);
        EXPECT_EQ (linked.p->getLatencySamples (), instance->latencySamples ());

        // Only the bundle's buffers may be in place. The linked processor's buffers are always
        // separate, which is what makes in-place output testable against them.
        vmeqhost::AudioBuffers<Sample> throughBundle (c.channels, 1024, c.inPlace);
        vmeqhost::AudioBuffers<Sample> throughLinked (c.channels, 1024);
        vmeqhost::ParameterChanges changes;
        // Fixed seeds repeat the same run every time. A separate generator for block sizes keeps
        // the sizes independent of how much noise the channel count consumes.
        std::mt19937 random (7);
        std::mt19937 sizes (11);
        int64_t position = 0;
        double energyIn = 0.0, energyOut = 0.0, difference = 0.0;
        for (int block = 0; block < 12; ++block)
        {
            // Block 0 is a single sample; later blocks take 1 to 1024 samples, within
            // maxSamplesPerBlock. For example, a draw of 2047 gives 1 + 2047 % 1024 = 1024.
            const int32 samples = block == 0 ? 1 : int32 (1 + sizes () % 1024);
            SCOPED_TRACE ("block " + std::to_string (block) + " of " + std::to_string (samples));
            fillInput (throughBundle, samples, random, position);
            // The copy is made before processing, because an in-place bundle overwrites its input.
            for (int32 ch = 0; ch < c.channels; ++ch)
                std::memcpy (throughLinked.input (ch), throughBundle.input (ch), sizeof (Sample) * size_t (samples));

            changesFor (block, changes);
            ASSERT_EQ (instance->process (throughBundle, samples, &changes), kResultOk);
            ProcessData data;
            // prepare wires the buffers and sample count. Mode and context are set by hand, with a
            // zeroed ProcessContext that carries only the rate.
            throughLinked.prepare (data, samples);
            data.processMode = config.processMode;
            data.inputParameterChanges = &changes;
            ProcessContext context {};
            context.sampleRate = c.sampleRate;
            data.processContext = &context;
            ASSERT_EQ (linked.p->process (data), kResultOk);

            for (int32 ch = 0; ch < c.channels; ++ch)
            {
                // memcmp compares bytes, so two NaNs with equal bits pass while +0 and -0 fail;
                // this is the bit-for-bit test.
                ASSERT_EQ (std::memcmp (throughBundle.output (ch), throughLinked.output (ch),
                                        sizeof (Sample) * size_t (samples)),
                           0)
                    << "channel " << ch;
                const Sample* input = throughLinked.input (ch); // the bundle's may be overwritten
                const Sample* output = throughBundle.output (ch);
                for (int32 i = 0; i < samples; ++i)
                {
                    // Sums run over every block and channel. The checks after the loop judge the
                    // whole run, not single blocks.
                    energyIn += double (input[i]) * input[i];
                    energyOut += double (output[i]) * output[i];
                    difference += std::abs (double (output[i]) - input[i]);
                }
            }
        }
        // Equal outputs prove nothing if both are silent or a copy of the input.
        EXPECT_GT (energyOut, 0.01 * energyIn);
        EXPECT_GT (difference, 1.0);
    }
};

TEST_P (BundleAudio, EqualsTheLinkedProcessorBitForBit)
{
    // Picks the template instantiation from the case, so each case runs at one sample size.
    if (GetParam ().doublePrecision)
        compare<double> ();
    else
        compare<float> ();
}

// The last two cases are the in-place ones: 44100 stereo at 32 bits and 96000 mono at 64 bits.
INSTANTIATE_TEST_SUITE_P (Cases, BundleAudio,
                          ::testing::Values (AudioCase {44100.0, 1, false}, AudioCase {44100.0, 2, false},
                                             AudioCase {44100.0, 1, true}, AudioCase {44100.0, 2, true},
                                             AudioCase {96000.0, 1, false}, AudioCase {96000.0, 2, false},
                                             AudioCase {96000.0, 1, true}, AudioCase {96000.0, 2, true},
                                             AudioCase {44100.0, 2, false, true}, AudioCase {96000.0, 1, true, true}),
                          caseName);

class BundleInstances : public BundleTest
{
};

// Two instances of one loaded module share the module's code and statics, never their audio:
// played block by block in turn with different settings, each equals its own linked processor.
TEST_F (BundleInstances, TwoInstancesOfOneModulePlayIndependently)
{
    // Only the rate is set, yet the lanes play two channels of 512 samples. The default config
    // must therefore be stereo with room for 512-sample blocks.
    vmeqhost::ProcessConfig config;
    config.sampleRate = 44100.0;
    std::string error;
    auto first = insert ();
    auto second = insert ();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_TRUE (first->start (config, error)) << error;
    ASSERT_TRUE (second->start (config, error)) << error;
    vmeqhost::HostContext linkedContext;
    LinkedProcessor linkedFirst (static_cast<IHostApplication*> (&linkedContext), config);
    // Both linked processors share one host context, as both instances share one module.
    LinkedProcessor linkedSecond (static_cast<IHostApplication*> (&linkedContext), config);

    // Each lane keeps its own buffers, noise generator and position, so the two instances hear
    // different audio.
    struct Lane
    {
        vmeqhost::PluginInstance& instance;
        tolvane::VMEQ_Processor* linked;
        vmeqhost::AudioBuffers<float> bundleBuffers {2, 512};
        vmeqhost::AudioBuffers<float> linkedBuffers {2, 512};
        std::mt19937 random;
        int64_t position = 0;
        bool changed;
    };
    // Seeds 1 and 2 differ, and only the first lane takes changesFor. The second gets empty queues
    // and keeps its start settings. The references bind to the objects owned by first and second,
    // which outlive the lanes.
    Lane lanes[] = {{*first, linkedFirst.p, {2, 512}, {2, 512}, std::mt19937 (1), 0, true},
                    {*second, linkedSecond.p, {2, 512}, {2, 512}, std::mt19937 (2), 0, false}};
    vmeqhost::ParameterChanges changes;
    for (int block = 0; block < 12; ++block)
        for (auto& lane : lanes)
        {
            // changed is true only for the first lane, so it names the lane in the trace.
            SCOPED_TRACE ("block " + std::to_string (block) + (lane.changed ? " of the first" : " of the second"));
            fillInput (lane.bundleBuffers, 512, lane.random, lane.position);
            for (int32 ch = 0; ch < 2; ++ch)
                std::memcpy (lane.linkedBuffers.input (ch), lane.bundleBuffers.input (ch), sizeof (float) * 512);
            // The one changes object is refilled before every lane's block, so neither lane sees
            // the other's points.
            if (lane.changed)
                changesFor (block, changes);
            else
                changes.clear ();
            ASSERT_EQ (lane.instance.process (lane.bundleBuffers, 512, &changes), kResultOk);
            ProcessData data;
            lane.linkedBuffers.prepare (data, 512);
            data.inputParameterChanges = &changes;
            ASSERT_EQ (lane.linked->process (data), kResultOk);
            // Comparing after each lane's block, while the lanes alternate, lets any state that
            // leaks between instances show in the very block it affects.
            for (int32 ch = 0; ch < 2; ++ch)
                ASSERT_EQ (std::memcmp (lane.bundleBuffers.output (ch), lane.linkedBuffers.output (ch), sizeof (float) * 512), 0)
                    << "channel " << ch;
        }
}

} // namespace
} // namespace vmeqbundle
