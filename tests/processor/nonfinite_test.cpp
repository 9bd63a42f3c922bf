// A non-finite input sample (NaN, +Inf, -Inf, as a host or an upstream plug-in may hand over)
// spoils the block that carries it, and no more: the blocks after it are finite again in every
// rate class, band type and slope, sample size and Bypass setting, and so is the spectrum once
// the analyser's window has moved past the bad sample.

#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tolvane::test {
namespace {

constexpr int kBlock = 256;

struct BadSampleCase
{
    const char* name;
    double rate;
    int channels;
    bool doubles;
    bool bypass; ///< Bypass on while the bad sample passes, off again afterwards
};

/// Every band of one type and slope, at five frequencies, with gain where the type has one.
PathValues bandsOfType (const TypeOrder& to)
{
    const double freqs[kNumBands] = {60.0, 250.0, 1000.0, 4000.0, 12000.0};
    PathValues v;
    for (int b = 0; b < kNumBands; ++b)
        v.bands[b] = band (to.type, freqs[b], 2.0, 6.0, to.order);
    return v;
}

template <typename Sample>
bool allFinite (const AudioBlock<Sample>& block, int channels, int& badChannel, int& badSample)
{
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < block.data.numSamples; ++s)
            if (!std::isfinite (static_cast<double> (block.result (c)[s])))
            {
                badChannel = c;
                badSample = s;
                return false;
            }
    return true;
}

class BadInputSample : public ::testing::TestWithParam<BadSampleCase>
{
protected:
    /// One block of the test signal through the processor; `bad` replaces sample `badAt` of
    /// channel 0 when badAt >= 0.
    template <typename Sample>
    void play (VMEQ_Processor& p, AudioBlock<Sample>& block, int& pos, ParamChanges* changes,
               double bad = 0.0, int badAt = -1)
    {
        for (int c = 0; c < block.data.inputs[0].numChannels; ++c)
        {
            block.setInput (c, testSignal (kBlock, 3u + static_cast<unsigned> (pos + c), 900.0, GetParam ().rate));
            std::fill (block.out[static_cast<size_t> (c)].begin (), block.out[static_cast<size_t> (c)].end (),
                       AudioBlock<Sample>::kUntouched);
        }
        if (badAt >= 0)
            block.in[0][static_cast<size_t> (badAt)] = static_cast<Sample> (bad);
        block.data.inputParameterChanges = changes;
        ASSERT_EQ (p.process (block.data), Steinberg::kResultOk);
        pos += kBlock;
    }

    template <typename Sample>
    void run ()
    {
        const BadSampleCase& bc = GetParam ();
        const double bads[] = {std::numeric_limits<double>::quiet_NaN (),
                               std::numeric_limits<double>::infinity (),
                               -std::numeric_limits<double>::infinity ()};
        for (const TypeOrder& to : everyTypeAndSlope ())
            for (double bad : bads)
            {
                SCOPED_TRACE ("type " + std::to_string (to.type) + ", slope " + std::to_string (to.order) +
                              ", bad sample " + std::to_string (bad));
                ProcessorRef proc;
                prepare (*proc, bc.rate, bc.channels, kBlock, sampleSizeOf<Sample>);
                AudioBlock<Sample> block (bc.channels, kBlock);
                int pos = 0;

                PathValues v = bandsOfType (to);
                ParamChanges settings;
                fillChanges (settings, v);
                play (*proc, block, pos, &settings);
                ParamChanges bypassOn, bypassOff;
                bypassOn.set (tolvane::Bypass, bc.bypass ? 1.0 : 0.0);
                bypassOff.set (tolvane::Bypass, 0.0);

                // The bad sample in the middle of a block, then finite blocks only.
                play (*proc, block, pos, &bypassOn, bad, kBlock / 2);
                play (*proc, block, pos, nullptr);
                if (bc.bypass)
                {
                    // The dry path delays the input: its bad sample may come out here still.
                    play (*proc, block, pos, &bypassOff);
                    play (*proc, block, pos, nullptr);
                }
                int badChannel = -1, badSample = -1;
                ASSERT_TRUE (allFinite (block, bc.channels, badChannel, badSample))
                    << "channel " << badChannel << " sample " << badSample << " of the block after";

                // The analyser's window of 4096 samples has left the bad sample behind after at
                // most one further hop of 1024.
                while (pos < 3 * kBlock + kFftSize + SpectrumAnalyzer::kHopSize)
                    play (*proc, block, pos, nullptr);
                ASSERT_TRUE (allFinite (block, bc.channels, badChannel, badSample));
                const float* magnitudes = proc->getMagnitudes ();
                float peak = 0.0f;
                for (int k = 0; k < kNumSpectrumBins; ++k)
                {
                    ASSERT_TRUE (std::isfinite (magnitudes[k])) << "bin " << k;
                    peak = std::max (peak, magnitudes[k]);
                }
                EXPECT_GT (peak, 1e-3f) << "the spectrum shows the signal again";
            }
    }
};

TEST_P (BadInputSample, LaterBlocksAreFinite)
{
    if (GetParam ().doubles)
        run<double> ();
    else
        run<float> ();
}

INSTANTIATE_TEST_SUITE_P (
    Modes, BadInputSample,
    ::testing::Values (BadSampleCase {"oversampled_stereo_float", 48000.0, 2, false, false},
                       BadSampleCase {"oversampled_stereo_double", 44100.0, 2, true, false},
                       BadSampleCase {"oversampled_mono_double", 48000.0, 1, true, false},
                       BadSampleCase {"oversampled_bypass_float", 48000.0, 2, false, true},
                       BadSampleCase {"hostrate_stereo_float", 96000.0, 2, false, false},
                       BadSampleCase {"hostrate_mono_double", 96000.0, 1, true, false},
                       BadSampleCase {"hostrate_bypass_double", 192000.0, 2, true, true}),
    [] (const ::testing::TestParamInfo<BadSampleCase>& info) { return std::string (info.param.name); });

} // namespace
} // namespace tolvane::test
