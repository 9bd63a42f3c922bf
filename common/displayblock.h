#pragma once
// The display block that the processor sends to the controller after every audio block.
// Native byte order: sender and receiver live in the same process.

#include "dsp/bandparams.h"

#include <cstddef>
#include <cstdint>

namespace tolvane {

struct DisplayBlock
{
    BandParams bands[kNumBands];          ///< normalized values of bands 1..5
    double designRate;                    ///< rate the processor designs its bands at (Hz)
    uint8_t bypass;                       ///< 1 when Bypass is on
    uint8_t padding[7];                   ///< not written by the sender
    double level;                         ///< normalized Level
    uint32_t sampleRate;                  ///< host sample rate, fraction cut off
    float magnitudes[kNumSpectrumBins];   ///< bins 0..2048
    float reserved[kFftSize / 2];         ///< room for further magnitudes, not written
};

constexpr uint32_t kDisplayBlockSize = 16656;
static_assert (sizeof (DisplayBlock) == kDisplayBlockSize, "DisplayBlock is 16656 bytes");
static_assert (offsetof (DisplayBlock, designRate) == 240, "layout");
static_assert (offsetof (DisplayBlock, bypass) == 248, "layout");
static_assert (offsetof (DisplayBlock, level) == 256, "layout");
static_assert (offsetof (DisplayBlock, sampleRate) == 264, "layout");
static_assert (offsetof (DisplayBlock, magnitudes) == 268, "layout");
static_assert (offsetof (DisplayBlock, reserved) == 8464, "layout");

} // namespace tolvane
