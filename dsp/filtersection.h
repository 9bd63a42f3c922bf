#pragma once
// One filter section of an EQ band: settings, designed coefficients, last step values and states.
// A plain record with no operations of its own, so that other code (for example a lane-parallel
// chain in the processor) can copy its coefficients and states freely.

#include <cstdint>

namespace tolvane {

/// One state-variable (second-order) or one-pole (first-order) section. Fields in this order.
/// The defaults are the design of a flat 0 dB Bell at 1000 Hz, Q 1, designed at 48000 Hz.
struct FilterSection
{
    int32_t enabled = 1;   ///< 1 = the section filters; any other value passes its input
    double gainDb = 0.0;   ///< gain in dB
    double freq = 1000.0;  ///< centre or corner frequency in Hz; the design lowers it to fs/2
    double q = 1.0;        ///< quality (a fixed section value for Low/High Pass orders 1 to 3)
    int32_t type = 0;      ///< BandType index
    int32_t order = 1;     ///< BandOrder index
    double fs = 48000.0;   ///< design sample rate in Hz

    double w = 0.06544984694978735;  ///< prewarped angle pi * freq / fs
    double g = 0.06554346281523822;  ///< integrator gain tan(w), shifted by the 12 dB shelves
    double k = 1.0;                  ///< damping
    double a1 = 0.934719727288912;   ///< 1 / (1 + g * (g + k))
    double a2 = 0.9959844949771424;  ///< a1 * (g + k)
    double m0 = 1.0;                 ///< gain of the high-pass output in the mix
    double m1 = 1.0;                 ///< gain of the band-pass output
    double m2 = 1.0;                 ///< gain of the low-pass output

    // Last values of the step, kept for inspection; nothing reads them.
    double hp = 0.0;
    double bp = 0.0;
    double lp = 0.0;
    double diff = 0.0;  ///< last input - s2
    double ghp = 0.0;   ///< last g * hp
    double gbp = 0.0;   ///< last g * bp (g * hp in the first-order step)

    double s1 = 0.0;    ///< state of the first integrator
    double s2 = 0.0;    ///< state of the second integrator; the first-order step's only state
};

} // namespace tolvane
