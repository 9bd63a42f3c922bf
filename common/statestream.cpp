#include "common/statestream.h"

#include "base/source/fstreamer.h"

namespace tolvane {

using Steinberg::IBStreamer;

namespace {

bool readBands (IBStreamer& s, BandParams (&bands)[kNumBands])
{
    for (auto& band : bands)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            if (!s.readDouble (band[k]))
                return false;
    return true;
}

void writeBands (IBStreamer& s, const BandParams (&bands)[kNumBands])
{
    for (const auto& band : bands)
        for (int k = 0; k < BandParams::kNumValues; ++k)
            s.writeDouble (band[k]);
}

} // namespace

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
    s.writeInt32 (state.bypass);
    s.writeDouble (state.zoom);
    s.writeDouble (state.level);
    s.writeDouble (state.output);
    writeBands (s, state.bands);
    return true;
}

bool writeControllerState (Steinberg::IBStream* stream, const ControllerState& state)
{
    if (!stream)
        return false;
    IBStreamer s (stream, kLittleEndian);
    s.writeDouble (state.zoom);
    s.writeDouble (state.level);
    s.writeDouble (state.output);
    writeBands (s, state.bands);
    return true;
}

} // namespace tolvane
