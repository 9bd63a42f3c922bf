// The processor state stream (ProcessorState, 268 bytes, little-endian; layout in
// common/statestream.h, shared with the controller).

#include "processor/vmeq_processor.h"

#include "common/statestream.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

using namespace Steinberg;

namespace {

/// A stored value that reaches a gain or an index: NaN becomes the processor's own starting
/// value and anything outside 0..1 is brought to the nearest end (a stored Level of 5.0 would
/// otherwise give +108 dB, a NaN gain would poison the band states for good).
double clampStored (double value, double fallback)
{
    if (std::isnan (value))
        return fallback;
    return std::clamp (value, 0.0, 1.0);
}

/// A stored value whose mapping limits it anyway (In: any non-zero is on; Hz and Q are limited
/// to their ranges by the band design): kept as read for compatibility, only NaN is replaced.
double keepStored (double value, double fallback)
{
    return std::isnan (value) ? fallback : value;
}

} // namespace

tresult PLUGIN_API VMEQ_Processor::setState (IBStream* stream)
{
    if (!stream)
        return kInvalidArgument;
    ProcessorState stored;
    if (!readProcessorState (stream, stored))
        return kResultFalse;

    for (int b = 0; b < kNumBands; ++b)
    {
        const BandParams fallback = constructionBand (b);
        BandParams& p = stored.bands[b];
        // In is kept as read, NaN included: any value but 0 is on.
        p.hz = keepStored (p.hz, fallback.hz);
        p.q = keepStored (p.q, fallback.q);
        p.db = clampStored (p.db, fallback.db);
        p.type = clampStored (p.type, fallback.type);
        p.order = clampStored (p.order, fallback.order);
        for (int k = 0; k < BandParams::kNumValues; ++k)
            bandParams[b][k].store (p[k], std::memory_order_relaxed);
    }
    bypass.store (bypassFromState (stored.bypass), std::memory_order_relaxed);
    zoom.store (keepStored (stored.zoom, kConstructionZoom), std::memory_order_relaxed);
    level.store (clampStored (stored.level, kConstructionLevel), std::memory_order_relaxed);
    output.store (keepStored (stored.output, kConstructionOutput), std::memory_order_relaxed);
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Processor::getState (IBStream* stream)
{
    if (!stream)
        return kInvalidArgument;
    ProcessorState state;
    state.bypass = bypass.load (std::memory_order_relaxed) ? 1 : 0;
    state.zoom = zoom.load (std::memory_order_relaxed);
    state.level = level.load (std::memory_order_relaxed);
    state.output = output.load (std::memory_order_relaxed);
    for (int b = 0; b < kNumBands; ++b)
        state.bands[b] = getBandParams (b);
    // A stream that refuses the record gets a failure, so a host never saves half a state
    // believing it whole.
    return writeProcessorState (stream, state) ? kResultOk : kResultFalse;
}

} // namespace tolvane
