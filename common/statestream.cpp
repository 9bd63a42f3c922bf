/*
 * Reads and writes the two state records with IBStreamer in little-endian order. The processor
 * record is an int32 bypass then doubles, 4 + 3×8 + 5×6×8 = 268 bytes; the controller record is
 * the same less the int32. Readers fill a local record and copy it out only after every field has
 * arrived, so a short stream leaves the caller's record as it was.
 */
#include "common/statestream.h"

#include "base/source/fstreamer.h"

#include <cmath>

namespace tolvane {

using Steinberg::IBStreamer;

namespace {

// Stops at the first field the stream cannot supply; the band may then hold a partial read, which
// the caller discards.
bool readBands (IBStreamer& s, BandParams (&bands)[kNumBands])
{
    for (auto& band : bands)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            if (!s.readDouble (band[k]))
                return false;
    return true;
}

bool writeBands (IBStreamer& s, const BandParams (&bands)[kNumBands])
{
    for (const auto& band : bands)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            if (!s.writeDouble (band[k]))
                return false;
    return true;
}

} // namespace

ProcessorState processorStartState ()
{
    // Every band on, a Bell at 0 dB with Q 1.0 and a 12 dB/oct slope, at 80, 200, 2000, 6000
    // and 16000 Hz; Zoom "100%", Level 0 dB, Output -12 dB, Bypass off.
    const double bandHz[kNumBands] = {80.0, 200.0, 2000.0, 6000.0, 16000.0};
    ProcessorState start;
    start.bypass = 0;
    start.zoom = 1.0 / 3.0;
    start.level = 0.5;
    start.output = 0.0;
    // Normalized Hz is log(hz/20)/log(2050), so 80 Hz gives about 0.182; Q 1.0 is
    // log(10)/log(256), about 0.415, on the 0.1 to 25.6 range.
    for (int b = 0; b < kNumBands; ++b)
        start.bands[b] = {1.0, std::log (bandHz[b] / 20.0) / std::log (2050.0), std::log (10.0) / std::log (256.0),
                          0.5, 0.0, 1.0 / 3.0};
    return start;
}

bool readProcessorState (Steinberg::IBStream* stream, ProcessorState& out)
{
    if (!stream)
        return false;
    IBStreamer s (stream, kLittleEndian);
    ProcessorState in;
    Steinberg::int32 bypass = 0;
    if (!s.readInt32 (bypass) || !s.readDouble (in.zoom) || !s.readDouble (in.level) ||
        !s.readDouble (in.output) || !readBands (s, in.bands))
        return false;
    // Kept as stored, so values such as 2 or -1 pass through unchanged.
    in.bypass = bypass;
    out = in;
    return true;
}

bool readControllerState (Steinberg::IBStream* stream, ControllerState& out)
{
    if (!stream)
        return false;
    IBStreamer s (stream, kLittleEndian);
    ControllerState in;
    if (!s.readDouble (in.zoom) || !s.readDouble (in.level) || !s.readDouble (in.output) ||
        !readBands (s, in.bands))
        return false;
    out = in;
    return true;
}

bool writeProcessorState (Steinberg::IBStream* stream, const ProcessorState& state)
{
    if (!stream)
        return false;
    IBStreamer s (stream, kLittleEndian);
    return s.writeInt32 (state.bypass) && s.writeDouble (state.zoom) && s.writeDouble (state.level) &&
           s.writeDouble (state.output) && writeBands (s, state.bands);
}

bool writeControllerState (Steinberg::IBStream* stream, const ControllerState& state)
{
    if (!stream)
        return false;
    IBStreamer s (stream, kLittleEndian);
    return s.writeDouble (state.zoom) && s.writeDouble (state.level) && s.writeDouble (state.output) &&
           writeBands (s, state.bands);
}

} // namespace tolvane
