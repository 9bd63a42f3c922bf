#include "musicsignal.h"

#include <cmath>

namespace vmeqeditor {

float MusicSignal::next ()
{
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kSweepSeconds = 8.;
    // White noise in -1..1 (xorshift), then two one-pole low-passes mixed for a gentle tilt.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    const double white = static_cast<double> (noiseState) / 2147483648.0 - 1.0;
    low1 += 0.02 * (white - low1);
    low2 += 0.25 * (white - low2);
    const double noise = 1.6 * low1 + 0.35 * low2 + 0.06 * white;

    // Triangle position 0..1..0 over the sweep period, mapped logarithmically to 40..12000 Hz.
    sweepTime += 1. / sampleRate;
    if (sweepTime >= kSweepSeconds)
        sweepTime -= kSweepSeconds;
    const double t = sweepTime / kSweepSeconds;
    const double position = t < 0.5 ? 2. * t : 2. - 2. * t;
    const double frequency = 40. * std::pow (300., position);
    phase += kTwoPi * frequency / sampleRate;
    if (phase > kTwoPi)
        phase -= kTwoPi;
    return static_cast<float> (0.22 * noise + 0.12 * std::sin (phase));
}

} // namespace vmeqeditor
