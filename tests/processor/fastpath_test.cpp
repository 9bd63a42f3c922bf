// The processor's fast signal path against the straightforward reference (literalpath.h): the
// same output bits and the same magnitudes, in every mode, block by block.

#include "tests/processor/literalpath.h"
#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tolvane::test {
namespace {

// One mode of the comparison: host rate, channel count, sample type, whether the block is
// processed in place, and the block-size and setting cycles.
struct PathCase
{
    const char* name;
    double rate;
    int channels;
    bool doubles;
    // Passed to AudioBlock; the reference always gets separate input and output buffers of its
    // own.
    bool inPlace;
    std::vector<int> blockSizes;  ///< used in turn, round and round
    /// Per block: 0 = mixedBandsA, 1 = mixedBandsB, 2 = A with Bypass on.
    std::vector<int> settings;
};

class FastPathMatchesLiteral : public ::testing::TestWithParam<PathCase>
{
protected:
    template <typename Sample>
    void run (const PathCase& pc)
    {
        constexpr int kTotal = 6000;
        // The largest block is given to prepare as the maximum block size, so no block of the
        // cycle is larger than the set-up allows.
        const int maxBlock = *std::max_element (pc.blockSizes.begin (), pc.blockSizes.end ());
        ProcessorRef proc;
        prepare (*proc, pc.rate, pc.channels, maxBlock, sampleSizeOf<Sample>);
        LiteralPath ref;
        // The reference then takes the same oversampling decision from the host rate as the
        // processor.
        ref.setRate (pc.rate);

        std::vector<std::vector<double>> signal;
        // One signal per channel with its own seed and tone, 700 Hz on channel 0 and 1600 Hz on
        // channel 1, so a channel mix-up shows.
        for (int c = 0; c < pc.channels; ++c)
            signal.push_back (testSignal (kTotal, 11u + static_cast<unsigned> (c), 700.0 + 900.0 * c, pc.rate));

        int pos = 0;
        // Sizes and settings cycle on their own, so they pair differently from round to round:
        // with ten sizes and five settings, block 7 gets size 1024 and settings[2].
        for (size_t blockIndex = 0; pos < kTotal; ++blockIndex)
        {
            // The last block is cut to what is left of the 6000 samples: with kOddSizes the first
            // nine blocks come to 2565 samples, so the tenth takes 3435 rather than 4096.
            const int n = std::min (pc.blockSizes[blockIndex % pc.blockSizes.size ()], kTotal - pos);
            const int setting = pc.settings[blockIndex % pc.settings.size ()];
            PathValues v = setting == 1 ? mixedBandsB () : mixedBandsA ();
            v.bypass = setting == 2;

            AudioBlock<Sample> block (pc.channels, n, pc.inPlace);
            std::vector<std::vector<Sample>> refIn (static_cast<size_t> (pc.channels)),
                refOut (static_cast<size_t> (pc.channels), std::vector<Sample> (static_cast<size_t> (n)));
            std::vector<const Sample*> refInPtrs;
            std::vector<Sample*> refOutPtrs;
            for (int c = 0; c < pc.channels; ++c)
            {
                for (int s = 0; s < n; ++s)
                    block.in[static_cast<size_t> (c)][static_cast<size_t> (s)] =
                        static_cast<Sample> (signal[static_cast<size_t> (c)][static_cast<size_t> (pos + s)]);
                // The reference reads a copy taken before process(), so what it reads does not
                // depend on what process() does to the block's own buffers.
                refIn[static_cast<size_t> (c)] = block.in[static_cast<size_t> (c)];
                refInPtrs.push_back (refIn[static_cast<size_t> (c)].data ());
                refOutPtrs.push_back (refOut[static_cast<size_t> (c)].data ());
            }
            ParamChanges changes;
            // The processor gets the values as parameter changes delivered with the block, the
            // reference gets the same values as arguments, so parameters are checked as well as
            // the signal path.
            fillChanges (changes, v);
            block.data.inputParameterChanges = &changes;
            ASSERT_EQ (proc->process (block.data), Steinberg::kResultOk);
            ref.block (refInPtrs.data (), refOutPtrs.data (), pc.channels, n, pc.rate, v.bands,
                       v.level, v.bypass);

            // firstBitMismatch returns -1 when every value matches exactly, so there is no
            // tolerance here at all.
            for (int c = 0; c < pc.channels; ++c)
                ASSERT_EQ (firstBitMismatch (block.result (c), refOut[static_cast<size_t> (c)].data (),
                                             static_cast<size_t> (n)),
                           -1)
                    << "channel " << c << ", block " << blockIndex << " at sample " << pos;
            // The spectrum is checked after every block, which also covers the hops the analyser
            // takes inside a block.
            ASSERT_EQ (firstBitMismatch (proc->getMagnitudes (), ref.magnitudes, kNumSpectrumBins), -1)
                << "magnitudes after block " << blockIndex;
            pos += n;
        }
        // The analyser made frames, so the comparison above was not only of zeros.
        float peak = 0.0f;
        for (float m : ref.magnitudes)
            peak = std::max (peak, m);
        EXPECT_GT (peak, 0.01f);
    }
};

TEST_P (FastPathMatchesLiteral, BitForBit)
{
    const PathCase& pc = GetParam ();
    if (pc.doubles)
        run<double> (pc);
    else
        run<float> (pc);
}

// Sizes of 1 and 3, sizes on each side of 256, and the largest, 4096, which is also the maximum
// block handed to prepare.
const std::vector<int> kOddSizes = {1, 3, 64, 255, 256, 257, 700, 1024, 5, 4096};

INSTANTIATE_TEST_SUITE_P (
    Modes, FastPathMatchesLiteral,
    ::testing::Values (
        PathCase {"stereo44k_float", 44100.0, 2, false, false, kOddSizes, {0, 0, 1, 2, 1}},
        PathCase {"stereo48k_double", 48000.0, 2, true, false, kOddSizes, {1, 0, 2, 2, 0}},
        PathCase {"stereo96k_float", 96000.0, 2, false, false, kOddSizes, {0, 1, 2}},
        PathCase {"stereo192k_double", 192000.0, 2, true, false, {512}, {0, 2, 1}},
        PathCase {"mono44k_double", 44100.0, 1, true, false, kOddSizes, {0, 1, 2}},
        PathCase {"mono48k_float", 48000.0, 1, false, false, {100, 333}, {2, 0, 1}},
        PathCase {"mono96k_double", 96000.0, 1, true, false, kOddSizes, {1, 2, 0}},
        PathCase {"stereo48k_inplace_float", 48000.0, 2, false, true, kOddSizes, {0, 1, 2}},
        PathCase {"mono44k_inplace_double", 44100.0, 1, true, true, {77, 512}, {0, 2, 1}}),
    [] (const ::testing::TestParamInfo<PathCase>& info) { return std::string (info.param.name); });

// The state of channel 1 stands still while the buses are mono and carries on afterwards;
// the oversampling mode can change between set-ups with the histories and dry lines kept.
TEST (FastPath, StateCarriesAcrossArrangementsAndRates)
{
    // Each step sets a new bus arrangement and a new set-up; the rates go from 48000 to 96000 to
    // 44100, so oversampling goes on, off and on again while one processor and one reference keep
    // their state.
    struct Step { double rate; int channels; int setting; };
    const Step steps[] = {{48000.0, 2, 0}, {48000.0, 1, 1}, {48000.0, 2, 2}, {96000.0, 2, 0},
                          {96000.0, 1, 2}, {44100.0, 2, 2}, {44100.0, 2, 1}, {44100.0, 1, 0}};
    ProcessorRef proc;
    proc->initialize (nullptr);
    LiteralPath ref;
    unsigned seed = 1;
    for (const Step& step : steps)
    {
        Steinberg::Vst::SpeakerArrangement arr = step.channels == 1 ? Steinberg::Vst::SpeakerArr::kMono
                                                                    : Steinberg::Vst::SpeakerArr::kStereo;
        // The same arrangement is given to input and output.
        ASSERT_EQ (proc->setBusArrangements (&arr, 1, &arr, 1), Steinberg::kResultOk);
        auto setup = makeSetup (step.rate, 1500, Steinberg::Vst::kSample64);
        ASSERT_EQ (proc->setupProcessing (setup), Steinberg::kResultOk);
        ref.setRate (step.rate);
        PathValues v = step.setting == 1 ? mixedBandsB () : mixedBandsA ();
        v.bypass = step.setting == 2;

        const int n = 1500;
        AudioBlock<double> block (step.channels, n);
        std::vector<std::vector<double>> refOut (static_cast<size_t> (step.channels),
                                                 std::vector<double> (n));
        std::vector<const double*> refIn;
        std::vector<double*> refOutPtrs;
        for (int c = 0; c < step.channels; ++c)
        {
            // seed++ gives every channel of every step a fresh signal.
            block.setInput (c, testSignal (n, seed++, 440.0, step.rate));
            // The reference reads straight from block.in, which already holds this step's input.
            refIn.push_back (block.in[static_cast<size_t> (c)].data ());
            refOutPtrs.push_back (refOut[static_cast<size_t> (c)].data ());
        }
        ParamChanges changes;
        fillChanges (changes, v);
        block.data.inputParameterChanges = &changes;
        proc->process (block.data);
        ref.block (refIn.data (), refOutPtrs.data (), step.channels, n, step.rate, v.bands, v.level,
                   v.bypass);
        for (int c = 0; c < step.channels; ++c)
            ASSERT_EQ (firstBitMismatch (block.result (c), refOut[static_cast<size_t> (c)].data (), n), -1)
                << "rate " << step.rate << ", channels " << step.channels << ", channel " << c;
    }
}

// decimate() is the one-sample form of the fast decimator: stepping it by hand gives the
// samples that the literal shifted history gives.
TEST (FastPath, DecimateStepMatchesShiftedHistory)
{
    // Both sides start with empty histories and both keep them across the 300 steps, so an error
    // in the shifting builds up and shows in a later step.
    ProcessorRef proc;
    proc->initialize (nullptr);
    LiteralPath ref;
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    for (int i = 0; i < 300; ++i)
    {
        const double y0 = u (rng), y1 = u (rng);
        double fast = 0.0;
        // The last argument selects channel 1's history on both sides.
        proc->decimate (y0, y1, fast, 1);
        const double literal = ref.decimate (y0, y1, 1);
        // memcmp compares the bits, so even a result that differs only in its last bit, or in the
        // sign of a zero, fails.
        ASSERT_EQ (std::memcmp (&fast, &literal, sizeof fast), 0) << "step " << i;
    }
}

} // namespace
} // namespace tolvane::test
