#pragma once
// The two state streams, read and written in one place so that the processor and the
// controller can never disagree on the layout. Little-endian, no header, no version.
//
// ProcessorState (268 bytes): int32 bypass, double Zoom, Level, Output, 5 x BandParams.
// ControllerState (264 bytes): the same without the leading bypass field.

#include "dsp/bandparams.h"

#include <cmath>
#include <cstdint>

namespace Steinberg { class IBStream; }

namespace tolvane {

struct ProcessorState
{
    int32_t bypass = 0;
    double zoom = 0.0;
    double level = 0.0;
    double output = 0.0;
    BandParams bands[kNumBands];
};

struct ControllerState
{
    double zoom = 0.0;
    double level = 0.0;
    double output = 0.0;
    BandParams bands[kNumBands];
};

constexpr int kProcessorStateSize = 268;
constexpr int kControllerStateSize = 264;

/// The stored bypass field reads as on only when it is greater than 0 (2 is on, -1 is off).
/// Both readers use this one rule.
inline bool bypassFromState (int32_t stored) { return stored > 0; }

/// The values a newly constructed processor holds, as a ProcessorState. A stored NaN, which
/// no comparison limits, falls back to these in both readers.
ProcessorState processorStartState ();

/// A stored normalized value as the controller shows it: limited to 0..1, NaN read as
/// `fallback` (the processor's starting value for that field).
inline double normalizedFromState (double stored, double fallback)
{
    if (std::isnan (stored))
        return fallback;
    return stored < 0.0 ? 0.0 : (stored > 1.0 ? 1.0 : stored);
}

/// Reads one whole record from the stream's current position into `out`. Returns false,
/// leaving `out` untouched, when the stream is null or ends before the record does.
bool readProcessorState (Steinberg::IBStream* stream, ProcessorState& out);
bool readControllerState (Steinberg::IBStream* stream, ControllerState& out);

/// Writes one record at the stream's current position. Returns false for a null stream and
/// when the stream refuses any part of the record (what it took stays written).
bool writeProcessorState (Steinberg::IBStream* stream, const ProcessorState& state);
bool writeControllerState (Steinberg::IBStream* stream, const ControllerState& state);

} // namespace tolvane
