#pragma once
// Parameter identifiers, shared by the processor (intake), the controller (registration)
// and the editor's UI description (control tags equal these values).

#include <cstdint>

namespace tolvane {

enum ParamID : uint32_t
{
    Bypass = 0,
    Zoom = 1,
    Level = 2,
    Output = 3,
    Band1_In = 4, Band2_In, Band3_In, Band4_In, Band5_In,
    Band1_Hz = 9, Band2_Hz, Band3_Hz, Band4_Hz, Band5_Hz,
    Band1_Q = 14, Band2_Q, Band3_Q, Band4_Q, Band5_Q,
    Band1_dB = 19, Band2_dB, Band3_dB, Band4_dB, Band5_dB,
    Band1_Type = 24, Band2_Type, Band3_Type, Band4_Type, Band5_Type,
    Band1_Order = 29, Band2_Order, Band3_Order, Band4_Order, Band5_Order,
};

constexpr uint32_t kNumParameters = 34;

/// First identifier of each per-band group; band b (0..4) of group g has id first + b.
constexpr uint32_t kBandInFirst = Band1_In;
constexpr uint32_t kBandHzFirst = Band1_Hz;
constexpr uint32_t kBandQFirst = Band1_Q;
constexpr uint32_t kBandDbFirst = Band1_dB;
constexpr uint32_t kBandTypeFirst = Band1_Type;
constexpr uint32_t kBandOrderFirst = Band1_Order;

/// Identifier of field k (0..5, BandParams order In, Hz, Q, dB, Type, Order) of band b (0..4).
constexpr uint32_t bandParamId (int band, int field) { return 4u + 5u * uint32_t (field) + uint32_t (band); }

} // namespace tolvane
