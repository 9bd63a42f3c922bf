#pragma once
// Normalized band values for chosen plain settings, from the band mappings
// (Hz = 20 * 2050^x, Q = 0.1 * 256^x, dB = 24x - 12, type index k at k/7 + a bit).

#include "dsp/bandparams.h"
#include <cmath>

namespace viewtest {

inline tolvane::BandParams bandValues (double hz, double q, double db, tolvane::BandType type, int order = 0,
                                       bool on = true)
{
    tolvane::BandParams p;
    p.in = on ? 1. : 0.;
    p.hz = std::log (hz / 20.) / std::log (2050.);
    p.q = std::log (q / 0.1) / std::log (256.);
    p.db = (db + 12.) / 24.;
    p.type = (static_cast<int> (type) + 0.5) / 7.;
    p.order = (order + 0.5) / 4.;
    return p;
}

} // namespace viewtest
