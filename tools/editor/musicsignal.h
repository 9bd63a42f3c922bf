#pragma once
// The editor tool's test signal: softly coloured noise (more energy low than high, like a mix)
// plus a sine that sweeps from 40 Hz to 12 kHz and back every 8 seconds, so the spectrum on
// the editor's curve view moves. Deterministic (fixed noise seed).

#include <cstdint>

namespace vmeqeditor {

class MusicSignal
{
public:
    explicit MusicSignal (double sampleRate) : sampleRate (sampleRate) {}

    /// Next sample, about -12 dBFS RMS. [audio thread]
    float next ();

private:
    double sampleRate;
    double phase = 0.;
    double sweepTime = 0.;
    uint32_t noiseState = 0x12345678u;
    double low1 = 0., low2 = 0.;
};

} // namespace vmeqeditor
