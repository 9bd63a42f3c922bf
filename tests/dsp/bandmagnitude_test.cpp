// The magnitude response of sections and bands: its identities, the value at half the rate for
// sections designed there, and agreement with what tick actually does to a sine.

#include "dsp/bandfilter.h"

#include "bandvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolvane {
namespace {

using test::band;
using test::everyTypeAndSlope;
using test::TypeOrder;

constexpr double kPi = 3.141592653589793;

// Converts decibels to linear amplitude; for example, 6 dB gives 1.995.
double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

// --- Identities --------------------------------------------------------------------------

struct IdentityCase
{
    const char* what;
    int type;
    int order;
    double freq; ///< band frequency in Hz, designed at 48000 Hz
    double q;
    double gainDb;
    double f;    ///< where the magnitude is read, Hz
    // The linear magnitude expected at f.
    double expected;
};

class MagnitudeIdentityTest : public ::testing::TestWithParam<IdentityCase>
{
};

TEST_P (MagnitudeIdentityTest, ReadsTheExpectedValue)
{
    const IdentityCase& c = GetParam ();
    BandFilter f;
    // Every identity case is designed at 48000 Hz, so 24000 Hz is half the rate.
    f.setParams (band (c.type, c.freq, c.q, c.gainDb, c.order), 48000.0);
    // The tolerance grows with the expected value: 1e-9 near 0, and about 5e-9 for +12 dB, a gain
    // of 3.98.
    EXPECT_NEAR (f.magnitudeAt (c.f), c.expected, 1e-9 * (1.0 + c.expected)) << c.what;
}

// sqrt 0.5, about -3.01 dB. Every pass slope must read this at its own frequency whatever Q it is
// given (4 and 0.3 below), because its section Qs are fixed.
const double kRootHalf = std::sqrt (0.5);

// Pass types read 1 in their pass band and 0 in their stop band at DC and fs/2. Shelves read their
// full gain at the far end, and bells read it at their centre. The 12 dB shelves read half their
// dB gain at their own frequency, so 8 dB gives 4 and -10 gives -5.
INSTANTIATE_TEST_SUITE_P (
    Values, MagnitudeIdentityTest,
    ::testing::Values (
        IdentityCase {"LP 6 at DC", LowPass, Slope6, 3000, 1, 0, 0.0, 1.0},
        IdentityCase {"LP 12 at DC", LowPass, Slope12, 3000, 1, 0, 0.0, 1.0},
        IdentityCase {"LP 18 at DC", LowPass, Slope18, 3000, 1, 0, 0.0, 1.0},
        IdentityCase {"LP 24 at DC", LowPass, Slope24, 3000, 1, 0, 0.0, 1.0},
        IdentityCase {"LP 6 at fs/2", LowPass, Slope6, 3000, 1, 0, 24000.0, 0.0},
        IdentityCase {"LP 12 at fs/2", LowPass, Slope12, 3000, 1, 0, 24000.0, 0.0},
        IdentityCase {"LP 18 at fs/2", LowPass, Slope18, 3000, 1, 0, 24000.0, 0.0},
        IdentityCase {"LP 24 at fs/2", LowPass, Slope24, 3000, 1, 0, 24000.0, 0.0},
        IdentityCase {"HP 6 at DC", HighPass, Slope6, 3000, 1, 0, 0.0, 0.0},
        IdentityCase {"HP 12 at DC", HighPass, Slope12, 3000, 1, 0, 0.0, 0.0},
        IdentityCase {"HP 18 at DC", HighPass, Slope18, 3000, 1, 0, 0.0, 0.0},
        IdentityCase {"HP 24 at DC", HighPass, Slope24, 3000, 1, 0, 0.0, 0.0},
        IdentityCase {"HP 6 at fs/2", HighPass, Slope6, 3000, 1, 0, 24000.0, 1.0},
        IdentityCase {"HP 12 at fs/2", HighPass, Slope12, 3000, 1, 0, 24000.0, 1.0},
        IdentityCase {"HP 18 at fs/2", HighPass, Slope18, 3000, 1, 0, 24000.0, 1.0},
        IdentityCase {"HP 24 at fs/2", HighPass, Slope24, 3000, 1, 0, 24000.0, 1.0},
        IdentityCase {"LP 6 at freq", LowPass, Slope6, 3000, 4, 0, 3000.0, kRootHalf},
        IdentityCase {"LP 12 at freq", LowPass, Slope12, 3000, 4, 0, 3000.0, kRootHalf},
        IdentityCase {"LP 18 at freq", LowPass, Slope18, 3000, 4, 0, 3000.0, kRootHalf},
        IdentityCase {"LP 24 at freq", LowPass, Slope24, 3000, 4, 0, 3000.0, kRootHalf},
        IdentityCase {"HP 6 at freq", HighPass, Slope6, 150, 0.3, 0, 150.0, kRootHalf},
        IdentityCase {"HP 12 at freq", HighPass, Slope12, 150, 0.3, 0, 150.0, kRootHalf},
        IdentityCase {"HP 18 at freq", HighPass, Slope18, 150, 0.3, 0, 150.0, kRootHalf},
        IdentityCase {"HP 24 at freq", HighPass, Slope24, 150, 0.3, 0, 150.0, kRootHalf},
        IdentityCase {"low shelf at DC", LowShelf, Slope12, 800, 1, 6, 0.0, dbToGain (6)},
        IdentityCase {"low shelf at fs/2", LowShelf, Slope12, 800, 1, 6, 24000.0, 1.0},
        IdentityCase {"low cut shelf at DC", LowShelf, Slope12, 800, 1, -9, 0.0, dbToGain (-9)},
        IdentityCase {"high shelf at DC", HighShelf, Slope12, 800, 1, 6, 0.0, 1.0},
        IdentityCase {"high shelf at fs/2", HighShelf, Slope12, 800, 1, 6, 24000.0, dbToGain (6)},
        IdentityCase {"high cut shelf at fs/2", HighShelf, Slope12, 800, 1, -9, 24000.0, dbToGain (-9)},
        IdentityCase {"bell +12 at 100 Hz", Bell, Slope12, 100, 2, 12, 100.0, dbToGain (12)},
        IdentityCase {"bell +12 at 1 kHz", Bell, Slope12, 1000, 0.5, 12, 1000.0, dbToGain (12)},
        IdentityCase {"bell +12 at 20 kHz", Bell, Slope12, 20000, 8, 12, 20000.0, dbToGain (12)},
        IdentityCase {"bell -7 at 5 kHz", Bell, Slope12, 5000, 1, -7, 5000.0, dbToGain (-7)},
        IdentityCase {"L shelf 12 +8 at freq", LowShelf12, Slope12, 600, 1, 8, 600.0, dbToGain (4)},
        IdentityCase {"L shelf 12 -10 at freq", LowShelf12, Slope12, 600, 3, -10, 600.0, dbToGain (-5)},
        IdentityCase {"H shelf 12 +8 at freq", HighShelf12, Slope12, 6000, 0.4, 8, 6000.0, dbToGain (4)},
        IdentityCase {"H shelf 12 -10 at freq", HighShelf12, Slope12, 6000, 1, -10, 6000.0,
                      dbToGain (-5)},
        IdentityCase {"L shelf 12 at DC", LowShelf12, Slope12, 600, 1, 8, 0.0, dbToGain (8)},
        IdentityCase {"H shelf 12 at fs/2", HighShelf12, Slope12, 6000, 1, 8, 24000.0, dbToGain (8)}),
    [] (const auto& info) {
        // Any character other than a letter or digit, such as spaces, '+' and the '/' in "fs/2",
        // becomes '_'.
        std::string name = info.param.what;
        for (char& ch : name)
            if (! std::isalnum (static_cast<unsigned char> (ch)))
                ch = '_';
        return name;
    });

TEST (MagnitudeTest, BandThatIsOffReadsOneEverywhere)
{
    for (const TypeOrder& c : everyTypeAndSlope ())
    {
        BandFilter f;
        // A band that is off, even with 11 dB and Q 3, must read exactly 1 at every frequency up
        // to 48000 Hz, well past half the rate.
        f.setParams (band (c.type, 2000.0, 3.0, 11.0, c.order, false), 48000.0);
        for (double freq = 0.0; freq <= 48000.0; freq += 250.0)
            ASSERT_EQ (f.magnitudeAt (freq), 1.0) << "type " << c.type << " at " << freq;
    }
}

TEST (MagnitudeTest, FlatBellReadsOneEverywhere)
{
    // A 0 dB bell must be flat at the smallest, the middle and the largest Q of the mapping range.
    for (double q : {0.1, 1.0, 25.6})
    {
        BandFilter f;
        f.setParams (band (Bell, 1000.0, q, 0.0), 48000.0);
        for (double freq = 0.0; freq <= 24000.0; freq += 10.0)
            ASSERT_NEAR (f.magnitudeAt (freq), 1.0, 1e-12) << "q " << q << " at " << freq;
    }
    // The default-constructed band, never given setParams, must read flat as well.
    const BandFilter defaultBand;
    for (double freq = 0.0; freq <= 24000.0; freq += 10.0)
        ASSERT_NEAR (defaultBand.magnitudeAt (freq), 1.0, 1e-12) << freq;
}

TEST (MagnitudeTest, RateAndDcReadTheSame)
{
    for (const TypeOrder& c : everyTypeAndSlope ())
    {
        BandFilter f;
        f.setParams (band (c.type, 900.0, 0.8, -5.0, c.order), 44100.0);
        // A digital response repeats every fs Hz, so the reading at 44100 Hz must equal the one at
        // 0 Hz.
        EXPECT_NEAR (f.magnitudeAt (44100.0), f.magnitudeAt (0.0), 1e-9)
            << "type " << c.type << " order " << c.order;
    }
}

TEST (MagnitudeTest, LowPass18IsASecondOrderQ2FactorTimesAFirstOrderFactor)
{
    BandFilter f;
    // The given Q of 9 must have no effect on the result.
    f.setParams (band (LowPass, 1800.0, 9.0, 0.0, Slope18), 48000.0);

    // The two factors the test expects, built by hand: a 12 dB low-pass section at Q 2 and a
    // first-order one at the same frequency. Both use the default rate of 48000 Hz, which matches
    // the band's.
    FilterSection second;
    second.type = LowPass;
    second.order = Slope12;
    second.freq = f.section1.freq;
    second.q = 2.0;
    BandFilter::designSection (second);
    FilterSection first = second;
    first.order = Slope6;
    BandFilter::designSection (first);

    for (double freq : {50.0, 900.0, 1800.0, 5000.0, 17000.0})
        EXPECT_DOUBLE_EQ (f.magnitudeAt (freq), BandFilter::sectionMagnitude (second, freq)
                                                    * BandFilter::sectionMagnitude (first, freq))
            << freq;
}

TEST (MagnitudeTest, LowPass12IgnoresWhatSection2KeptFromAnEarlier24)
{
    // changed first designs section2 for Slope24, then drops to Slope12, where section2 keeps that
    // old design.
    BandFilter changed;
    changed.setParams (band (LowPass, 700.0, 1.0, 0.0, Slope24), 48000.0);
    changed.setParams (band (LowPass, 4000.0, 1.0, 0.0, Slope12), 48000.0);
    BandFilter fresh;
    fresh.setParams (band (LowPass, 4000.0, 1.0, 0.0, Slope12), 48000.0);
    // The readings must be bit-equal, so magnitudeAt must not multiply in section2 at Slope12.
    for (double freq : {100.0, 700.0, 4000.0, 12000.0})
        EXPECT_EQ (changed.magnitudeAt (freq), fresh.magnitudeAt (freq)) << freq;
}

// --- A section designed at half the rate --------------------------------------------------

/// The value that each type reads at fs/2: the weight m0 of the high-pass output.
double valueAtHalfRate (int type, double gainDb)
{
    switch (type)
    {
        case LowPass: return 0.0;
        case HighShelf:
        case HighShelf12: return dbToGain (gainDb);
        default: return 1.0;
    }
}

TEST (MagnitudeTest, SectionDesignedAtHalfTheRateReadsItsLimitThere)
{
    // At these rates a band at 41000 Hz is lowered to fs/2, where g = tan(pi/2) ~ 1.6e16.
    std::vector<double> rates {48000.5, 50000.0, 64000.0, 70001.25, 81999.0, 82000.0};
    // Steps of 97.3 Hz from 48001 Hz add 350 rates up to 81958.7 Hz. Together with 82000 Hz, where
    // 41000 Hz is exactly half the rate, they cover the range in which the band is lowered.
    for (double fs = 48001.0; fs < 82000.0; fs += 97.3)
        rates.push_back (fs);
    const double gainDb = 7.0;
    for (double fs : rates)
        for (const TypeOrder& c : everyTypeAndSlope ())
        {
            BandFilter f;
            f.setParams (band (c.type, 41000.0, 2.0, gainDb, c.order), fs);
            // The band frequency must have been lowered to fs/2, within 1e-6 Hz.
            ASSERT_NEAR (f.section1.freq, fs / 2.0, 1e-6);
            const double m = f.magnitudeAt (fs / 2.0);
            ASSERT_NEAR (m, valueAtHalfRate (c.type, gainDb), 1e-12)
                << "fs " << fs << " type " << c.type << " order " << c.order;
            // Just below fs/2 the general quotient holds and stays finite.
            ASSERT_TRUE (std::isfinite (f.magnitudeAt (fs / 2.0 - 1.0)));
            ASSERT_TRUE (std::isfinite (f.magnitudeAt (fs / 2.0 - 1e-3)));
        }
}

// --- Agreement with tick ---------------------------------------------------------------------

struct SineCase
{
    double fs;
    double freq;
    double q;
    double gainDb;
};

/// Steady-state gain of the band at `probe` Hz, measured by running a sine through tick and
/// correlating output and input with the probe's sine and cosine over whole periods.
double measuredGain (BandFilter& f, double fs, double probe)
{
    const int settle = static_cast<int> (fs);     // one second for every transient to die out
    const int window = static_cast<int> (fs / 10); // a whole number of periods of a 10 Hz grid
    // Sine and cosine correlations of input and output. Their lengths give the amplitudes at the
    // probe frequency whatever phase shift the band adds.
    double inS = 0.0, inC = 0.0, outS = 0.0, outC = 0.0;
    for (int n = 0; n < settle + window; ++n)
    {
        const double phase = 2.0 * kPi * probe * n / fs;
        const double x = std::sin (phase);
        const double y = f.tick (x);
        if (n >= settle)
        {
            inS += x * std::sin (phase);
            inC += x * std::cos (phase);
            outS += y * std::sin (phase);
            outC += y * std::cos (phase);
        }
    }
    // The ratio of output to input amplitude. For example, 19990 Hz over the 0.1 s window fits
    // exactly 1999 periods, so no partial period distorts the sums.
    return std::hypot (outS, outC) / std::hypot (inS, inC);
}

class MagnitudeAgainstTickTest : public ::testing::TestWithParam<SineCase>
{
};

TEST_P (MagnitudeAgainstTickTest, MatchesTheMeasuredGainOfASine)
{
    const SineCase& c = GetParam ();
    for (const TypeOrder& to : everyTypeAndSlope ())
        for (double probe : {60.0, 440.0, 1500.0, 4000.0, 11000.0, 19990.0})
        {
            // A fresh filter for each probe, so no state from the previous sine carries over.
            BandFilter f;
            f.setParams (band (to.type, c.freq, c.q, c.gainDb, to.order), c.fs);
            const double expected = f.magnitudeAt (probe);
            const double measured = measuredGain (f, c.fs, probe);
            // Relative, with a floor far below anything audible (-260 dB): deep in a stop band
            // both sides are differences of order-1 values and keep only their rounding error.
            EXPECT_NEAR (measured, expected, 1e-6 * expected + 1e-13)
                << "type " << to.type << " order " << to.order << " at " << probe << " Hz";
        }
}

// Two rates for the same band, a cut at 44100 Hz, and a narrow high band at 88200 Hz. Each rate
// divides by 10, so the measuring window is exactly 0.1 s.
INSTANTIATE_TEST_SUITE_P (Bands, MagnitudeAgainstTickTest,
                          ::testing::Values (SineCase {48000.0, 1500.0, 2.0, 7.5},
                                             SineCase {96000.0, 1500.0, 2.0, 7.5},
                                             SineCase {44100.0, 180.0, 0.7, -9.0},
                                             SineCase {88200.0, 12000.0, 5.0, 11.0}));

} // namespace
} // namespace tolvane
