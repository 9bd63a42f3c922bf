#pragma once
// Band settings, test signals and helpers shared by the signal-path tests.

#include "tests/dsp/bandvalues.h"
#include "tests/processor/processorhost.h"

#include "common/paramids.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace tolvane::test {

/// A complete set of the values that reach the signal path.
struct PathValues
{
    BandParams bands[kNumBands];
    double level = 0.5;
    bool bypass = false;
};

/// Every band a flat 0 dB Bell, switched on or off.
inline PathValues flatBands (bool on)
{
    PathValues v;
    for (auto& b : v.bands)
        b = band (Bell, 1000.0, 1.0, 0.0, Slope12, on);
    return v;
}

/// All seven types and all four slopes appear across these two sets.
inline PathValues mixedBandsA ()
{
    PathValues v;
    v.bands[0] = band (HighPass, 40.0, 0.7, 0.0, Slope24, true);
    v.bands[1] = band (LowShelf, 150.0, 1.0, 6.0, Slope12, true);
    v.bands[2] = band (Bell, 1200.0, 2.0, -8.0, Slope12, true);
    v.bands[3] = band (HighShelf12, 5000.0, 0.8, 4.0, Slope12, true);
    v.bands[4] = band (LowPass, 15000.0, 1.0, 0.0, Slope18, true);
    v.level = dbValue (3.0);
    return v;
}

inline PathValues mixedBandsB ()
{
    PathValues v;
    v.bands[0] = band (LowShelf12, 300.0, 3.0, -5.0, Slope12, true);
    v.bands[1] = band (HighShelf, 9000.0, 1.0, 7.0, Slope12, true);
    v.bands[2] = band (Bell, 2000.0, 1.0, 12.0, Slope12, false);
    v.bands[3] = band (HighPass, 60.0, 1.0, 0.0, Slope12, true);
    v.bands[4] = band (LowPass, 12000.0, 1.0, 0.0, Slope6, true);
    v.level = dbValue (-4.5);
    return v;
}

/// Parameter changes that set every value of `v`, one point each.
inline void fillChanges (ParamChanges& changes, const PathValues& v)
{
    changes.queues.clear ();
    changes.set (tolvane::Bypass, v.bypass ? 1.0 : 0.0);
    changes.set (tolvane::Level, v.level);
    for (int b = 0; b < kNumBands; ++b)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            changes.set (bandParamId (b, k), v.bands[b][k]);
}

/// Noise and a sine; deterministic for a given seed.
inline std::vector<double> testSignal (int samples, unsigned seed, double sineHz, double rate)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> noise (-0.4, 0.4);
    std::vector<double> x (static_cast<size_t> (samples));
    for (int i = 0; i < samples; ++i)
        x[static_cast<size_t> (i)] = noise (rng) + 0.3 * std::sin (2.0 * M_PI * sineHz * i / rate);
    return x;
}

/// Index of the first sample whose bits differ, or -1.
template <typename Sample>
inline long firstBitMismatch (const Sample* a, const Sample* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (Sample)) != 0)
            return static_cast<long> (i);
    return -1;
}

} // namespace tolvane::test
