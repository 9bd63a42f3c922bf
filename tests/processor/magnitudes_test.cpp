// The spectrum magnitudes equal std::hypot bin for bin, also for the values where a quick
// formula could go wrong: zeros, denormals, the largest floats, Inf and NaN.

#include "processor/magnitudes.h"

#include "dsp/bandparams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tolvane::test {
namespace {

// frame[0] and frame[1] carry the real values of bins 0 and 2048, every other bin a real and
// imaginary pair.
void expectHypot (const std::vector<float>& frame)
{
    std::vector<float> m (kNumSpectrumBins);
    spectrumMagnitudes (frame.data (), m.data ());
    EXPECT_EQ (m[0], std::fabs (frame[0]));
    EXPECT_EQ (m[2048], std::fabs (frame[1]));
    for (int k = 1; k < 2048; ++k)
    {
        const float expected = std::hypot (frame[2 * k], frame[2 * k + 1]);
        // Four bytes are compared as bits, so NaN against NaN counts as equal, where == would
        // report a mismatch.
        ASSERT_EQ (std::memcmp (&m[k], &expected, 4), 0)
            << "bin " << k << ": hypot (" << frame[2 * k] << ", " << frame[2 * k + 1] << ")";
    }
}

TEST (SpectrumMagnitudes, RandomFramesOfEveryScale)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> mantissa (-1.0f, 1.0f);
    // Odd rounds use exponents from -149 to 127, so denormals and sums that overflow come up; even
    // rounds divide the exponent by 8 and stay near 1.
    std::uniform_int_distribution<int> exponent (-149, 127);
    for (int round = 0; round < 200; ++round)
    {
        std::vector<float> frame (kFftSize);
        for (float& v : frame)
            v = std::ldexp (mantissa (rng), round % 2 ? exponent (rng) : exponent (rng) / 8);
        expectHypot (frame);
    }
}

TEST (SpectrumMagnitudes, EdgeValues)
{
    const float inf = std::numeric_limits<float>::infinity ();
    const float nan = std::numeric_limits<float>::quiet_NaN ();
    const float edges[] = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min (),
                           std::numeric_limits<float>::min (), std::numeric_limits<float>::max (),
                           -std::numeric_limits<float>::max (), inf, -inf, nan, 1.0f, 3.0f, 4.0f};
    std::vector<float> frame (kFftSize, 0.0f);
    size_t i = 0;
    for (float a : edges)
        for (float b : edges)
        {
            // The 144 pairs of edge values go into bins 1 to 144, each ordered pair once; i never
            // reaches 4094, so nothing wraps.
            frame[2 + (i % 4094)] = a;
            frame[3 + (i % 4094)] = b;
            i += 2;
        }
    expectHypot (frame);
    // The second pass fills every slot, bins 0 and 2048 too, with the edge values in turn.
    for (size_t j = 0; j < frame.size (); ++j)
        frame[j] = edges[j % 12];
    expectHypot (frame);
}

} // namespace
} // namespace tolvane::test
