#pragma once
// The normalized values of one EQ band and the two indices derived from them.
// Plain C++: no SDK or GUI header belongs in dsp/.

#include <cstdint>

namespace tolvane {

/// The six normalized values (0..1) of one band, always in this order.
/// In counts as on whenever it is not 0.
struct BandParams
{
    double in = 0.0;    ///< on/off
    double hz = 0.0;    ///< 20 * 2050^x Hz, limited to 20..41000
    double q = 0.0;     ///< 0.1 * 256^x, limited to 0.1..25.6
    double db = 0.0;    ///< 24x - 12 dB, not limited
    double type = 0.0;  ///< BandType index min(trunc(7x), 6)
    double order = 0.0; ///< BandOrder index min(trunc(4x), 3)

    static constexpr int kNumValues = 6;

    /// Value k (0..5) in the fixed order In, Hz, Q, dB, Type, Order.
    double& operator[] (int k) { return (&in)[k]; }
    double operator[] (int k) const { return (&in)[k]; }
};
static_assert (sizeof (BandParams) == 6 * sizeof (double), "BandParams is six packed doubles");

/// Band type index (32-bit signed).
enum BandType : int32_t
{
    Bell = 0,
    LowShelf = 1,    ///< first order
    HighShelf = 2,   ///< first order
    LowShelf12 = 3,  ///< "L Shelf 12", second order
    HighShelf12 = 4, ///< "H Shelf 12", second order
    LowPass = 5,
    HighPass = 6,
};

/// Slope index of Low Pass and High Pass (32-bit signed): 6, 12, 18, 24 dB per octave.
enum BandOrder : int32_t
{
    Slope6 = 0,
    Slope12 = 1,
    Slope18 = 2,
    Slope24 = 3,
};

constexpr int kNumBands = 5;
constexpr int kFftSize = 4096;
constexpr int kNumSpectrumBins = kFftSize / 2 + 1; // 2049: bins 0 (DC) .. 2048 (Nyquist)

} // namespace tolvane
