// The signal path against expectations that do not come from its own code: delay and
// flatness, a measured bell against the band's magnitude response, Bypass, Level gains, and
// block-size independence.

#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolvane::test {
namespace {

/// Runs `x` through a prepared processor in blocks of `blockSize`, with `v` set in the first
/// block; returns channel 0's output (every channel gets the same input).
template <typename Sample>
std::vector<Sample> render (VMEQ_Processor& p, const std::vector<double>& x, int channels,
                            int blockSize, const PathValues& v, bool inPlace = false)
{
    std::vector<Sample> y;
    ParamChanges changes;
    fillChanges (changes, v);
    for (size_t pos = 0; pos < x.size ();)
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (blockSize), x.size () - pos));
        AudioBlock<Sample> block (channels, n, inPlace);
        for (auto& ch : block.in)
            for (int s = 0; s < n; ++s)
                ch[static_cast<size_t> (s)] = static_cast<Sample> (x[pos + static_cast<size_t> (s)]);
        block.data.inputParameterChanges = pos == 0 ? &changes : nullptr;
        p.process (block.data);
        y.insert (y.end (), block.result (0), block.result (0) + n);
        pos += static_cast<size_t> (n);
    }
    return y;
}

std::vector<double> sines (int samples, double rate, std::initializer_list<double> freqs)
{
    std::vector<double> x (static_cast<size_t> (samples), 0.0);
    for (double f : freqs)
        for (int i = 0; i < samples; ++i)
            x[static_cast<size_t> (i)] += 0.2 * std::sin (2.0 * M_PI * f * i / rate + f);
    return x;
}

struct DelayCase
{
    double rate;
    int expectedLatency;
    bool bandsOn;
    double tolerance; ///< largest |y[n] - x[n - latency]| allowed
};

class FlatPath : public ::testing::TestWithParam<DelayCase> {};

// All bands flat (0 dB Bells, or off) and Level 0 dB: the output is the input delayed by the
// reported latency, up to the decimator's pass-band ripple when oversampling and exactly (bands
// off) or to rounding (flat bands) at the host rate.
TEST_P (FlatPath, OutputIsInputDelayedByLatency)
{
    const DelayCase& dc = GetParam ();
    ProcessorRef proc;
    prepare (*proc, dc.rate, 2, 512, Steinberg::Vst::kSample64);
    ASSERT_EQ (proc->getLatencySamples (), static_cast<Steinberg::uint32> (dc.expectedLatency));

    const auto x = sines (8000, dc.rate, {97.0, 1000.0, 5003.0, 11000.0, 15500.0});
    const auto y = render<double> (*proc, x, 2, 512, flatBands (dc.bandsOn));
    double worst = 0.0;
    for (size_t n = 2000; n < x.size (); ++n)
        worst = std::max (worst, std::fabs (y[n] - x[n - static_cast<size_t> (dc.expectedLatency)]));
    EXPECT_LE (worst, dc.tolerance);
    if (dc.tolerance > 0.0)
    {
        // One sample more or less of delay would be far off: the latency is exactly this one.
        double shifted = 0.0;
        for (size_t n = 2000; n < x.size (); ++n)
            shifted = std::max (shifted, std::fabs (y[n] - x[n - static_cast<size_t> (dc.expectedLatency) - 1]));
        EXPECT_GT (shifted, 100.0 * dc.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, FlatPath,
                          ::testing::Values (DelayCase {44100.0, 17, true, 2e-5},
                                             DelayCase {48000.0, 17, true, 2e-5},
                                             DelayCase {48000.0, 17, false, 2e-5},
                                             DelayCase {96000.0, 0, true, 1e-12},
                                             DelayCase {96000.0, 0, false, 0.0}));

struct BellCase
{
    double rate;
    double designRate;
};

class BellMeasured : public ::testing::TestWithParam<BellCase> {};

// A +12 dB Bell at 1 kHz, measured on a sine through process, reads what the band's magnitude
// response gives at the internal rate.
TEST_P (BellMeasured, GainMatchesMagnitudeResponse)
{
    const BellCase& bc = GetParam ();
    PathValues v = flatBands (false);
    v.bands[2] = band (Bell, 1000.0, 1.5, 12.0, Slope12, true);
    BandFilter expected;
    const BandParams& b = v.bands[2];
    expected.setParams (b.in, b.hz, b.q, b.db, b.type, b.order, bc.designRate);

    for (double f : {1000.0, 700.0, 2500.0})
    {
        ProcessorRef proc;
        prepare (*proc, bc.rate, 1, 256, Steinberg::Vst::kSample64);
        const int total = static_cast<int> (bc.rate); // one second; measure the last half
        std::vector<double> x (static_cast<size_t> (total));
        for (int i = 0; i < total; ++i)
            x[static_cast<size_t> (i)] = 0.1 * std::sin (2.0 * M_PI * f * i / bc.rate);
        const auto y = render<double> (*proc, x, 1, 256, v);
        const int latency = static_cast<int> (proc->getLatencySamples ());
        double si = 0.0, co = 0.0;
        const int start = total / 2;
        const int periods = static_cast<int> (f * (total - start - latency) / bc.rate);
        const int count = static_cast<int> (periods * bc.rate / f);
        for (int i = 0; i < count; ++i)
        {
            const double phase = 2.0 * M_PI * f * (start + i - latency) / bc.rate;
            si += y[static_cast<size_t> (start + i)] * std::sin (phase);
            co += y[static_cast<size_t> (start + i)] * std::cos (phase);
        }
        const double measured = 2.0 * std::hypot (si, co) / count / 0.1;
        EXPECT_NEAR (measured, expected.magnitudeAt (f), 2e-3 * expected.magnitudeAt (f))
            << "at " << f << " Hz";
    }
    EXPECT_NEAR (expected.magnitudeAt (1000.0), std::pow (10.0, 12.0 / 20.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Rates, BellMeasured,
                          ::testing::Values (BellCase {44100.0, 88200.0}, BellCase {48000.0, 96000.0},
                                             BellCase {96000.0, 96000.0}));

struct BypassCase
{
    double rate;
    int latency;
};

class BypassPath : public ::testing::TestWithParam<BypassCase>
{
protected:
    template <typename Sample>
    void check (const BypassCase& bc)
    {
        ProcessorRef proc;
        prepare (*proc, bc.rate, 2, 128, sampleSizeOf<Sample>);
        PathValues v = mixedBandsA ();
        v.level = 0.9; // Bypass passes the dry input without the Level gain
        v.bypass = true;
        auto x = testSignal (1000, 3, 300.0, bc.rate);
        for (double& s : x)
            s = static_cast<double> (static_cast<Sample> (s));
        const auto y = render<Sample> (*proc, x, 2, 128, v);
        for (size_t n = 0; n < x.size (); ++n)
        {
            const Sample expected = n < static_cast<size_t> (bc.latency)
                                        ? Sample (0)
                                        : static_cast<Sample> (x[n - static_cast<size_t> (bc.latency)]);
            ASSERT_EQ (std::memcmp (&y[n], &expected, sizeof (Sample)), 0) << "sample " << n;
        }
    }
};

// Bypass from the first block: the dry input, delayed by the latency (the first samples are
// the zeros the dry line starts with), bit for bit in both sample sizes.
TEST_P (BypassPath, DryInputDelayedBitExact)
{
    check<float> (GetParam ());
    check<double> (GetParam ());
}

INSTANTIATE_TEST_SUITE_P (Rates, BypassPath,
                          ::testing::Values (BypassCase {44100.0, 17}, BypassCase {48000.0, 17},
                                             BypassCase {96000.0, 0}));

// With every band off at the host rate the wet path is the Level gain alone.
TEST (SignalPath, LevelGainsAtTheEnds)
{
    struct Case { double level; double gain; };
    for (const Case& c : {Case {0.0, 0.25118864315095796}, Case {0.5, 1.0}, Case {1.0, 3.9810717055349736}})
    {
        ProcessorRef proc;
        prepare (*proc, 96000.0, 1, 64, Steinberg::Vst::kSample64);
        PathValues v = flatBands (false);
        v.level = c.level;
        const auto y = render<double> (*proc, std::vector<double> (16, 1.0), 1, 16, v);
        EXPECT_NEAR (y[5], c.gain, 1e-15) << "level " << c.level;
    }
}

// Turning Bypass off continues with the filter states that kept running underneath.
TEST (SignalPath, BandsKeepRunningUnderBypass)
{
    const auto x = testSignal (3000, 9, 500.0, 48000.0);
    PathValues on = mixedBandsA ();
    on.bypass = true;
    PathValues off = mixedBandsA ();

    ProcessorRef bypassedFirst, neverBypassed;
    prepare (*bypassedFirst, 48000.0, 1, 1000, Steinberg::Vst::kSample64);
    prepare (*neverBypassed, 48000.0, 1, 1000, Steinberg::Vst::kSample64);
    const std::vector<double> head (x.begin (), x.begin () + 1000), tail (x.begin () + 1000, x.end ());
    render<double> (*bypassedFirst, head, 1, 1000, on);
    render<double> (*neverBypassed, head, 1, 1000, off);
    const auto a = render<double> (*bypassedFirst, tail, 1, 1000, off);
    const auto b = render<double> (*neverBypassed, tail, 1, 1000, off);
    EXPECT_EQ (firstBitMismatch (a.data (), b.data (), a.size ()), -1);
}

struct SplitCase
{
    double rate;
    int channels;
    bool doubles;
    bool inPlace;
};

class BlockSizes : public ::testing::TestWithParam<SplitCase>
{
protected:
    template <typename Sample>
    void check (const SplitCase& sc)
    {
        constexpr int kTotal = 30000;
        std::vector<std::vector<double>> x;
        for (int c = 0; c < sc.channels; ++c)
            x.push_back (testSignal (kTotal, 20u + static_cast<unsigned> (c), 1234.0, sc.rate));
        PathValues v = mixedBandsB ();

        auto runAll = [&] (VMEQ_Processor& p, const std::vector<int>& sizes, bool inPlace) {
            std::vector<std::vector<Sample>> y (static_cast<size_t> (sc.channels));
            ParamChanges changes;
            fillChanges (changes, v);
            size_t pos = 0;
            for (size_t i = 0; pos < kTotal; ++i)
            {
                const int n = std::min (sizes[i % sizes.size ()], static_cast<int> (kTotal - pos));
                AudioBlock<Sample> block (sc.channels, n, inPlace);
                for (int c = 0; c < sc.channels; ++c)
                    for (int s = 0; s < n; ++s)
                        block.in[static_cast<size_t> (c)][static_cast<size_t> (s)] =
                            static_cast<Sample> (x[static_cast<size_t> (c)][pos + static_cast<size_t> (s)]);
                block.data.inputParameterChanges = &changes;
                p.process (block.data);
                for (int c = 0; c < sc.channels; ++c)
                    y[static_cast<size_t> (c)].insert (y[static_cast<size_t> (c)].end (), block.result (c),
                                                      block.result (c) + n);
                pos += static_cast<size_t> (n);
            }
            return y;
        };

        std::mt19937 rng (77);
        std::uniform_int_distribution<int> size (1, 4096);
        std::vector<int> randomSizes;
        for (int i = 0; i < 200; ++i)
            randomSizes.push_back (size (rng));

        ProcessorRef whole, pieces;
        prepare (*whole, sc.rate, sc.channels, kTotal, sampleSizeOf<Sample>);
        prepare (*pieces, sc.rate, sc.channels, 4096, sampleSizeOf<Sample>);
        const auto a = runAll (*whole, {kTotal}, false);
        const auto b = runAll (*pieces, randomSizes, sc.inPlace);
        for (int c = 0; c < sc.channels; ++c)
            EXPECT_EQ (firstBitMismatch (a[static_cast<size_t> (c)].data (), b[static_cast<size_t> (c)].data (),
                                         kTotal),
                       -1)
                << "channel " << c;
        EXPECT_EQ (firstBitMismatch (whole->getMagnitudes (), pieces->getMagnitudes (), kNumSpectrumBins), -1);
    }
};

// One long block and the same audio in random block sizes give the same output and the same
// spectrum; in-place buffers change nothing.
TEST_P (BlockSizes, RandomSplitsGiveTheSameResult)
{
    const SplitCase& sc = GetParam ();
    if (sc.doubles)
        check<double> (sc);
    else
        check<float> (sc);
}

INSTANTIATE_TEST_SUITE_P (Modes, BlockSizes,
                          ::testing::Values (SplitCase {44100.0, 2, false, false},
                                             SplitCase {48000.0, 2, true, true},
                                             SplitCase {96000.0, 2, true, false},
                                             SplitCase {44100.0, 1, true, false},
                                             SplitCase {96000.0, 1, false, true}));

} // namespace
} // namespace tolvane::test
