// The spectrum analyser: its window, when frames come, what they hold, and that the way the
// samples are pushed never changes them.

#include "dsp/spectrumanalyzer.h"

#include "bandvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace tolvane {
namespace {

using test::Noise;

constexpr double kPi = 3.141592653589793;

// Copies would share ownership of one FFT setup, so both copying and assignment must stay deleted.
static_assert (! std::is_copy_constructible_v<SpectrumAnalyzer>, "it owns its FFT setup");
static_assert (! std::is_copy_assignable_v<SpectrumAnalyzer>, "it owns its FFT setup");

// Noise is seeded per call, so the same seed gives identical samples each time. The frame
// comparisons depend on this.
std::vector<float> noiseSignal (int n, uint32_t seed = 777u)
{
    Noise noise;
    noise.state = seed;
    std::vector<float> s (n);
    for (float& v : s)
        v = static_cast<float> (noise.next ());
    return s;
}

bool sameFrame (const float* a, const float* b)
{
    // The frames are compared bit for bit, so the ways of pushing must give identical floats, not
    // just close ones.
    return std::memcmp (a, b, sizeof (float) * kFftSize) == 0;
}

bool allZero (const float* frame)
{
    for (int j = 0; j < kFftSize; ++j)
        if (frame[j] != 0.0f)
            return false;
    return true;
}

class SpectrumAnalyzerTest : public ::testing::Test
{
protected:
    /// Pushes signal[from .. from+n-1] through a copy, so the signal itself stays readable.
    void push (SpectrumAnalyzer& a, const std::vector<float>& signal, int from, int n)
    {
        // pushBlock zeroes the samples it consumes, as a test below shows. Pushing a copy keeps
        // `signal` intact for the reference frames.
        std::vector<float> block (signal.begin () + from, signal.begin () + from + n);
        a.pushBlock (block.data (), n);
    }

    std::unique_ptr<SpectrumAnalyzer> analyzer = std::make_unique<SpectrumAnalyzer> ();
};

TEST_F (SpectrumAnalyzerTest, WindowIsASymmetricKaiserWindowWithOneZeroSummingTo186)
{
    // A 4095-point symmetric window peaks at 2047 and falls strictly towards both ends. A trailing
    // zero pads it to the 4096 FFT size, and its sum of 1.86 is the DC reading of a constant 1.
    const float* w = analyzer->analysisWindow ();
    EXPECT_EQ (w[4095], 0.0f);
    EXPECT_EQ (w[0], w[4094]);
    EXPECT_EQ (w[2046], w[2048]);
    for (int i = 1; i <= 2047; ++i)
        ASSERT_EQ (w[2047 - i], w[2047 + i]) << i;
    for (int i = 2047; i < 4094; ++i)
        ASSERT_GT (w[i], w[i + 1]) << i;
    float sum = 0.0f;
    for (int j = 0; j < kFftSize; ++j)
        sum += w[j];
    EXPECT_NEAR (sum, 1.86f, 2e-6f);
    EXPECT_NEAR (w[0] / w[2047], 1.0 / 1633.0905220588247, 1e-9);
}

TEST_F (SpectrumAnalyzerTest, FrameIsAlignedForTheSimdTransform)
{
    // The processor holds its analyser inside a heap-allocated object.
    struct Holder
    {
        char before;
        SpectrumAnalyzer analyzer;
    };
    auto holder = std::make_unique<Holder> ();
    // The alignment must hold both for the fixture's own heap object and for an analyser placed
    // after a char inside another heap object.
    for (const float* frame : {analyzer->frame, holder->analyzer.frame})
        EXPECT_EQ (reinterpret_cast<uintptr_t> (frame) % 16, 0u);
}

// Frames come every 1024 samples. Nothing appears after 1023 pushes, and the 1024th push fills the
// frame.
TEST_F (SpectrumAnalyzerTest, FirstFrameComesWithThe1024thSample)
{
    EXPECT_TRUE (allZero (analyzer->frame));
    const std::vector<float> s = noiseSignal (1024);
    push (*analyzer, s, 0, 1023);
    EXPECT_TRUE (allZero (analyzer->frame));
    // pushSample returns 0 in place of the sample it consumed.
    EXPECT_EQ (analyzer->pushSample (s[1023]), 0.0f);
    EXPECT_FALSE (allZero (analyzer->frame));
}

/// The frame a direct double-precision DFT of the windowed, oldest-first ring would give.
std::vector<double> referenceFrame (const float* window, const std::vector<float>& newest4096)
{
    // The reference uses the packed real-FFT layout. Index 0 holds the DC real part, index 1 the
    // real part at bin 2048, and bins 1..2047 follow as re/im pairs at 2k and 2k+1.
    std::vector<double> ref (kFftSize);
    for (int k = 0; k <= kFftSize / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int j = 0; j < kFftSize; ++j)
        {
            const double v = static_cast<double> (window[j] * newest4096[j]);
            const int phase = (k * j) % kFftSize; // exact angle, no growing rounding error
            re += v * std::cos (2.0 * kPi * phase / kFftSize);
            im -= v * std::sin (2.0 * kPi * phase / kFftSize);
        }
        if (k == 0)
            ref[0] = re;
        else if (k == kFftSize / 2)
            ref[1] = re;
        else
        {
            ref[2 * k] = re;
            ref[2 * k + 1] = im;
        }
    }
    return ref;
}

struct FrameCase
{
    const char* what;
    int pushed; ///< samples pushed before the frame is read; a multiple of 1024
};

class FrameContentTest : public SpectrumAnalyzerTest, public ::testing::WithParamInterface<FrameCase>
{
};

TEST_P (FrameContentTest, IsTheOrderedTransformOfTheWindowedNewestSamplesOldestFirst)
{
    const int pushed = GetParam ().pushed;
    const std::vector<float> s = noiseSignal (pushed);
    push (*analyzer, s, 0, pushed);

    // The ring is compared oldest first. After 1024 pushes, for example, slots 0..3071 stay zero
    // and slots 3072..4095 hold s[0..1023].
    std::vector<float> newest (kFftSize, 0.0f); // zeros where nothing was pushed yet
    for (int j = 0; j < kFftSize; ++j)
    {
        const int index = pushed - kFftSize + j;
        if (index >= 0)
            newest[j] = s[index];
    }
    const std::vector<double> ref = referenceFrame (analyzer->analysisWindow (), newest);
    for (int j = 0; j < kFftSize; ++j)
        ASSERT_NEAR (analyzer->frame[j], ref[j], 2e-5) << "element " << j;
}

INSTANTIATE_TEST_SUITE_P (Pushes, FrameContentTest,
                          ::testing::Values (FrameCase {"first", 1024}, FrameCase {"ring_full", 4096},
                                             FrameCase {"wrapped", 7 * 1024}),
                          [] (const auto& info) { return std::string (info.param.what); });

TEST_F (SpectrumAnalyzerTest, BlockSizesNeverChangeTheFrames)
{
    // 12800 samples: the last frame comes at 12288, and the last 512 samples sit in the ring
    // without a new frame.
    const int total = 3 * 4096 + 512;
    const std::vector<float> s = noiseSignal (total);
    push (*analyzer, s, 0, total);
    const std::vector<float> oneBlock (analyzer->frame, analyzer->frame + kFftSize);

    const std::vector<std::vector<int>> partitions {
        {1}, {512}, {4096}, {1023, 1, 1025}, {7, 1000, 3, 2048, 13}, {1024}, {5000}};
    for (const std::vector<int>& sizes : partitions)
    {
        SpectrumAnalyzer a;
        a.reset ();
        int done = 0;
        for (size_t i = 0; done < total; ++i)
        {
            // The block sizes repeat in turn, and the last block is clipped to what remains.
            const int n = std::min (sizes[i % sizes.size ()], total - done);
            push (a, s, done, n);
            done += n;
        }
        EXPECT_TRUE (sameFrame (a.frame, oneBlock.data ())) << "blocks of " << sizes[0] << "...";
    }
}

TEST_F (SpectrumAnalyzerTest, DoublesAndSingleSamplesGiveTheSameFrames)
{
    const int total = 4096 + 1024;
    const std::vector<float> s = noiseSignal (total);
    push (*analyzer, s, 0, total);

    SpectrumAnalyzer doubles;
    std::vector<double> d (s.begin (), s.end ());
    doubles.pushBlock (d.data (), total);
    EXPECT_TRUE (sameFrame (doubles.frame, analyzer->frame));
    // The double overload also zeroes what it consumes.
    for (double v : d)
        ASSERT_EQ (v, 0.0);

    SpectrumAnalyzer singles;
    for (float v : s)
        ASSERT_EQ (singles.pushSample (v), 0.0f);
    EXPECT_TRUE (sameFrame (singles.frame, analyzer->frame));
}

TEST_F (SpectrumAnalyzerTest, PushedSamplesAreZeroedAndOthersLeftAlone)
{
    std::vector<float> buffer = noiseSignal (3000);
    buffer.push_back (0.75f);
    // The buffer holds one extra sample that is not counted, which must stay untouched.
    analyzer->pushBlock (buffer.data (), 3000);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (buffer[i], 0.0f) << i;
    EXPECT_EQ (buffer[3000], 0.75f);
}

TEST_F (SpectrumAnalyzerTest, CountsOfZeroOrBelowPushNothing)
{
    const std::vector<float> s = noiseSignal (1024);
    std::vector<float> untouched {0.5f};
    std::vector<double> untouchedD {0.5};
    // Zero and negative counts must neither zero the input nor advance the hop count. The later
    // frame equal to a plain analyser's proves the hop count was left alone.
    analyzer->pushBlock (untouched.data (), 0);
    analyzer->pushBlock (untouched.data (), -5);
    analyzer->pushBlock (untouchedD.data (), -1);
    EXPECT_EQ (untouched[0], 0.5f);
    EXPECT_EQ (untouchedD[0], 0.5);

    push (*analyzer, s, 0, 1024);
    SpectrumAnalyzer plain;
    push (plain, s, 0, 1024);
    EXPECT_TRUE (sameFrame (analyzer->frame, plain.frame));
}

TEST_F (SpectrumAnalyzerTest, ConstantOneReadsTheWindowSumAtDc)
{
    std::vector<float> ones (4096, 1.0f);
    analyzer->pushBlock (ones.data (), 4096);
    // Index 1, the bin-2048 entry, reads the alternating sum of the window, which is close to 0.
    EXPECT_NEAR (analyzer->frame[0], 1.86f, 1e-5f);
    EXPECT_NEAR (analyzer->frame[1], 0.0f, 1e-5f);
}

TEST_F (SpectrumAnalyzerTest, SineCentredOnABinReadsAbout093There)
{
    // A sine of amplitude 1 centred on bin 100 reads half the window sum, 1.86 / 2 = 0.93. Its
    // 8192 samples fill the ring twice over.
    const int bin = 100;
    std::vector<float> sine (8192);
    for (int n = 0; n < 8192; ++n)
        sine[n] = static_cast<float> (std::sin (2.0 * kPi * bin * n / kFftSize));
    analyzer->pushBlock (sine.data (), 8192);
    const float* f = analyzer->frame;
    EXPECT_NEAR (std::hypot (f[2 * bin], f[2 * bin + 1]), 0.93, 1e-3);
    // Ten bins away the reading must be 60 dB down.
    EXPECT_LT (std::hypot (f[2 * (bin + 10)], f[2 * (bin + 10) + 1]), 0.93e-3); // below -60 dB
}

TEST_F (SpectrumAnalyzerTest, ResetRestartsTheRingAndKeepsTheFrame)
{
    const std::vector<float> s = noiseSignal (7000, 99u);
    push (*analyzer, s, 0, 5000); // four frames, and 904 samples into the next
    const std::vector<float> kept (analyzer->frame, analyzer->frame + kFftSize);

    // reset restarts the hop count and empties the ring but keeps the last frame. Only the 1024th
    // sample after it gives a new frame, equal to that of a fresh analyser fed the same 1024
    // samples.
    analyzer->reset ();
    EXPECT_TRUE (sameFrame (analyzer->frame, kept.data ()));
    push (*analyzer, s, 5000, 1023);
    EXPECT_TRUE (sameFrame (analyzer->frame, kept.data ()));
    push (*analyzer, s, 6023, 1); // the 1024th since the reset

    // As if the 5000 samples before the reset had never come.
    SpectrumAnalyzer fresh;
    push (fresh, s, 5000, 1024);
    EXPECT_TRUE (sameFrame (analyzer->frame, fresh.frame));
}

TEST_F (SpectrumAnalyzerTest, ComputeFrameLeavesTheHopCountAlone)
{
    const std::vector<float> s = noiseSignal (1024);
    push (*analyzer, s, 0, 500);
    // computeFrame builds a frame from the ring immediately, but the next scheduled frame still
    // comes at the 1024th sample overall.
    analyzer->computeFrame ();
    EXPECT_FALSE (allZero (analyzer->frame));
    const std::vector<float> early (analyzer->frame, analyzer->frame + kFftSize);
    push (*analyzer, s, 500, 523);
    EXPECT_TRUE (sameFrame (analyzer->frame, early.data ()));
    push (*analyzer, s, 1023, 1);

    SpectrumAnalyzer plain;
    push (plain, s, 0, 1024);
    EXPECT_TRUE (sameFrame (analyzer->frame, plain.frame));
}

TEST (SpectrumHookTest, ProcessSpectrumLeavesValuesUnchangedUpToRounding)
{
    // The static hook must give the same values back within a relative 1e-6. The tiny absolute
    // term covers the zero bin.
    std::vector<std::complex<float>> bins {{1.0f, 0.0f}, {0.0f, -2.0f}, {-3.5f, 1.25f},
                                           {0.0f, 0.0f}, {1e-20f, 3e-20f}, {-1e6f, -1e6f}};
    const std::vector<std::complex<float>> before = bins;
    SpectrumAnalyzer::processSpectrum (bins.data (), static_cast<int32_t> (bins.size ()));
    for (size_t i = 0; i < bins.size (); ++i)
    {
        const float tolerance = 1e-6f * std::abs (before[i]) + 1e-30f;
        EXPECT_NEAR (bins[i].real (), before[i].real (), tolerance) << i;
        EXPECT_NEAR (bins[i].imag (), before[i].imag (), tolerance) << i;
    }
    // A count of 0, and a null pointer with a negative count, must return without touching
    // anything.
    SpectrumAnalyzer::processSpectrum (bins.data (), 0);
    SpectrumAnalyzer::processSpectrum (nullptr, -3);
}

} // namespace
} // namespace tolvane
