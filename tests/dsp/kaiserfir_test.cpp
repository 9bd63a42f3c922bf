// Kaiser-windowed FIR design: the worked half-band kernel, the beta formulas, the limits of the
// window and the tap counts that must write nothing.

#include "dsp/kaiserfir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tolvane {
namespace {

// Written out to full double precision so the reference sums below use the same pi as the kernel
// design's angles.
constexpr double kPi = 3.141592653589793;

/// |H(f)| of a kernel at `f` Hz, rate fs.
double kernelMagnitude (const std::vector<double>& h, double fs, double f)
{
    // Evaluates the transform directly, summing h[n]·e^(-j2πfn/fs) over every tap and taking the
    // modulus. At f = 0 every cosine is 1 and every sine 0, so the result is the absolute sum of
    // the taps.
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < h.size (); ++n)
    {
        re += h[n] * std::cos (2.0 * kPi * f * n / fs);
        im -= h[n] * std::sin (2.0 * kPi * f * n / fs);
    }
    return std::hypot (re, im);
}

/// The ideal response h[n] of the pass band f1..f2, n = 0..M.
double ideal (int n, double fs, double f1, double f2)
{
    // n counts taps away from the centre. At n = 0, sin(x)/(πn) would be 0/0, so its limit 2(f2 -
    // f1)/fs is used. For 0..24000 Hz at 96000 Hz that is 0.5, the centre value checked below.
    if (n == 0)
        return 2.0 * (f2 - f1) / fs;
    return (std::sin (2.0 * kPi * n * f2 / fs) - std::sin (2.0 * kPi * n * f1 / fs)) / (kPi * n);
}

class HalfBandKernelTest : public ::testing::Test
{
protected:
    // A half-band design: 69 taps put the centre at index 34, and the pass edge of 24000 Hz is a
    // quarter of the 96000 Hz rate.
    void SetUp () override { designKaiserFIR (69, kernel.data (), 96000.0, 0.0, 24000.0, 110.0); }
    std::vector<double> kernel = std::vector<double> (69);
};

TEST_F (HalfBandKernelTest, WorkedValues)
{
    EXPECT_NEAR (kaiserBeta (110.0), 11.16326, 1e-12);
    EXPECT_NEAR (kernel[34], 0.5, 1e-15);
    EXPECT_NEAR (kernel[33], 0.3168465736900161, 1e-15);
    EXPECT_EQ (kernel[35], kernel[33]);
    // The end taps sit at an even distance of 34 from the centre, so they are almost zero but not
    // exactly zero.
    EXPECT_NEAR (kernel[0], -1.6e-21, 0.05e-21);
    EXPECT_EQ (kernel[68], kernel[0]);
    double sum = 0.0;
    for (double v : kernel)
        sum += v;
    // The sum of the taps is the gain at 0 Hz; the window makes it exceed 1 by about 2e-7.
    EXPECT_NEAR (sum, 1.0000002, 5e-8);
}

TEST_F (HalfBandKernelTest, SymmetricWithZerosAtEvenDistances)
{
    // The ideal half-band response sin(πn/2)/(πn) is zero at every even n, and windowing keeps
    // those taps negligible. Odd distances must still carry a value, even at the window's ends.
    for (int n = 1; n <= 34; ++n)
    {
        EXPECT_EQ (kernel[34 - n], kernel[34 + n]) << n;
        if (n % 2 == 0)
        {
            EXPECT_LT (std::fabs (kernel[34 + n]), 1e-16) << n;
        }
        else
        {
            EXPECT_GT (std::fabs (kernel[34 + n]), 1e-22) << n;
        }
    }
}

TEST_F (HalfBandKernelTest, PassesTheLowQuarterAndStopsTheTopQuarter)
{
    double passRipple = 0.0;
    for (double f = 0.0; f <= 14000.0; f += 250.0)
        passRipple = std::max (passRipple, std::fabs (kernelMagnitude (kernel, 96000.0, f) - 1.0));
    EXPECT_LT (passRipple, 1e-5);
    // At the band edge a half-band filter passes exactly half the amplitude.
    EXPECT_NEAR (kernelMagnitude (kernel, 96000.0, 24000.0), 0.5, 1e-6);
    double stop = 0.0;
    for (double f = 34000.0; f <= 48000.0; f += 250.0)
        stop = std::max (stop, kernelMagnitude (kernel, 96000.0, f));
    // The stop band must lie below -100 dB, a magnitude of 1e-5.
    EXPECT_LT (stop, std::pow (10.0, -100.0 / 20.0));
}

struct BetaCase
{
    double attenuationDb;
    double beta;
};

class KaiserBetaTest : public ::testing::TestWithParam<BetaCase>
{
};

TEST_P (KaiserBetaTest, FollowsKaisersFormulas)
{
    // Each case fits these formulas. Attenuations up to 21 dB give 0; this includes -10 and NaN,
    // for which every comparison is false. Above 21 dB and up to 50 dB the value is
    // 0.5842(A-21)^0.4 + 0.07886(A-21). Above 50 dB it is 0.1102(A-8.7), e.g. 0.1102·101.3 =
    // 11.16326 for 110 dB. The pair 50 and 50.000001 shows the upper branch starting just above
    // 50.
    EXPECT_NEAR (kaiserBeta (GetParam ().attenuationDb), GetParam ().beta, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (
    Attenuations, KaiserBetaTest,
    ::testing::Values (BetaCase {-10.0, 0.0}, BetaCase {20.999, 0.0}, BetaCase {21.0, 0.0},
                       BetaCase {30.0, 2.1166248611409806}, BetaCase {50.0, 4.533514120981248},
                       BetaCase {50.000001, 4.5512601102}, BetaCase {60.0, 5.65326},
                       BetaCase {110.0, 11.16326},
                       BetaCase {std::numeric_limits<double>::quiet_NaN (), 0.0}));

TEST (KaiserFirTest, LowAttenuationIsTheTruncatedIdealResponse)
{
    // For these attenuations beta is 0, so the Kaiser window is flat at 1. The kernel is then the
    // ideal response cut to 41 taps, with its centre at 20.
    const int taps = 41;
    for (double attenuationDb : {0.0, 15.0, 21.0})
    {
        std::vector<double> kernel (taps);
        designKaiserFIR (taps, kernel.data (), 48000.0, 3000.0, 9000.0, attenuationDb);
        for (int n = 0; n <= 20; ++n)
        {
            EXPECT_NEAR (kernel[20 + n], ideal (n, 48000.0, 3000.0, 9000.0), 1e-15) << n;
            EXPECT_EQ (kernel[20 - n], kernel[20 + n]) << n;
        }
    }
}

TEST (KaiserFirTest, EqualEdgesGiveZeros)
{
    // The buffer is prefilled with 7 so that a tap the design skips would show; equal edges make
    // the ideal response zero at every n.
    std::vector<double> kernel (33, 7.0);
    designKaiserFIR (33, kernel.data (), 48000.0, 5000.0, 5000.0, 80.0);
    for (double v : kernel)
        EXPECT_EQ (v, 0.0);
}

TEST (KaiserFirTest, ThreeTapsAreTheCentreAndOneWindowedNeighbour)
{
    const double fs = 48000.0, f1 = 1000.0, f2 = 12000.0;
    // With 3 taps the outer taps lie at the window's edge. There the Bessel argument is 0, so the
    // window weight is 1/I0(beta).
    const double i0OfBeta = 49.04845899307498; // the series for beta 5.65326, stopped at 1e-6
    double kernel[3];
    designKaiserFIR (3, kernel, fs, f1, f2, 60.0);
    EXPECT_NEAR (kernel[1], ideal (0, fs, f1, f2), 1e-15);
    EXPECT_NEAR (kernel[0], ideal (1, fs, f1, f2) / i0OfBeta, 1e-12);
    EXPECT_EQ (kernel[2], kernel[0]);
}

TEST (KaiserFirTest, LargestTapCountFillsExactlyItsKernel)
{
    // The sentinel one past the 1023 taps must survive, proving the design writes no further than
    // its count.
    const double sentinel = 42.0;
    std::vector<double> kernel (1024, sentinel);
    designKaiserFIR (1023, kernel.data (), 96000.0, 0.0, 24000.0, 110.0);
    EXPECT_EQ (kernel[1023], sentinel);
    EXPECT_NEAR (kernel[511], 0.5, 1e-15);
    for (int i = 0; i < 1023; ++i)
    {
        ASSERT_TRUE (std::isfinite (kernel[i])) << i;
        ASSERT_EQ (kernel[i], kernel[1022 - i]) << i;
    }
}

class InvalidTapCountTest : public ::testing::TestWithParam<int32_t>
{
};

// The instantiated counts suggest that only odd counts from 3 to 1023 are designed. The
// 2048-element buffer covers counts up to 2047; for larger ones the test relies on nothing at all
// being written.
TEST_P (InvalidTapCountTest, WritesNothing)
{
    const double sentinel = -3.5;
    std::vector<double> kernel (2048, sentinel);
    designKaiserFIR (GetParam (), kernel.data (), 96000.0, 0.0, 24000.0, 110.0);
    for (double v : kernel)
        ASSERT_EQ (v, sentinel);
}

INSTANTIATE_TEST_SUITE_P (Counts, InvalidTapCountTest,
                          ::testing::Values (std::numeric_limits<int32_t>::min (), -69, -1, 0, 1, 2, 4,
                                             68, 1022, 1024, 1025, 2047,
                                             std::numeric_limits<int32_t>::max ()));

TEST (KaiserFirTest, NullKernelIsIgnored)
{
    // The test passes as long as the call returns.
    designKaiserFIR (69, nullptr, 96000.0, 0.0, 24000.0, 110.0);
    SUCCEED ();
}

} // namespace
} // namespace tolvane
