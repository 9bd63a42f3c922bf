#pragma once
// Normalized band values from plain settings, for readable test tables.

#include "dsp/bandparams.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane::test {

/// Normalized Hz value of a frequency in 20..41000 Hz.
inline double hzValue (double freq) { return std::log (freq / 20.0) / std::log (2050.0); }
/// Normalized Q value of a Q in 0.1..25.6.
inline double qValue (double q) { return std::log (q / 0.1) / std::log (256.0); }
/// Normalized dB value of a gain in dB.
inline double dbValue (double gainDb) { return (gainDb + 12.0) / 24.0; }
/// Normalized Type value: the list step k/6.
inline double typeValue (int type) { return type / 6.0; }
/// Normalized Order value: the list step k/3.
inline double orderValue (int order) { return order / 3.0; }

inline BandParams band (int type, double freq, double q, double gainDb, int order = Slope12,
                        bool on = true)
{
    BandParams p;
    p.in = on ? 1.0 : 0.0;
    p.hz = hzValue (freq);
    p.q = qValue (q);
    p.db = dbValue (gainDb);
    p.type = typeValue (type);
    p.order = orderValue (order);
    return p;
}

/// One band type with one slope.
struct TypeOrder
{
    int type;
    int order;
};

/// Every type once (with slope "12", which they ignore), and Low and High Pass at every slope.
inline std::vector<TypeOrder> everyTypeAndSlope ()
{
    std::vector<TypeOrder> all;
    for (int type = Bell; type <= HighShelf12; ++type)
        all.push_back ({type, Slope12});
    for (int type : {LowPass, HighPass})
        for (int order = Slope6; order <= Slope24; ++order)
            all.push_back ({type, order});
    return all;
}

/// A deterministic test signal in -1..1 (linear congruential noise).
struct Noise
{
    uint32_t state = 12345u;
    double next ()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double> (state >> 8) / 8388608.0 - 1.0;
    }
};

} // namespace tolvane::test
