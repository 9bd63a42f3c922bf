/*
 * Generates the built-in test signal on demand. The constructor fixes the rate, the channel count,
 * the frame total (seconds × rate, rounded) and the sweep's top frequency. Each read continues
 * from the position, phase and noise state left by the previous read, so consecutive reads form
 * one continuous signal.
 */
#include "render/testsignal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vmeqrender {

namespace {
constexpr double sweepAmplitude = 0.5;  // -6 dBFS
constexpr double noiseAmplitude = 0.05; // -26 dBFS
constexpr double twoPi = 6.283185307179586;
} // namespace

TestSignal::TestSignal (double sampleRate, int channels, double seconds)
    : rate (sampleRate), channelCount (channels), totalFrames (static_cast<int64_t> (std::llround (seconds * sampleRate))),
      startHz (20.0), endHz (std::min (20000.0, 0.45 * sampleRate))
{
}

int64_t TestSignal::read (double* interleaved, int64_t count)
{
    // Clamped to the frames left, and never negative: with 480000 frames, position 479900 and
    // count 512, n is 100; once the signal is used up, n is 0.
    int64_t n = std::max<int64_t> (0, std::min (count, totalFrames - position));
    // Dividing by totalFrames - 1 lets the last frame reach progress 1, and so endHz. The floor of
    // 1 keeps a one-frame or empty signal from dividing by zero.
    double length = static_cast<double> (std::max<int64_t> (1, totalFrames - 1));
    for (int64_t i = 0; i < n; ++i)
    {
        // Instantaneous frequency rises exponentially; the phase is its running sum.
        double progress = static_cast<double> (position + i) / length;
        double frequency = startHz * std::pow (endHz / startHz, progress);
        double sweep = sweepAmplitude * std::sin (phase);
        // Wrapping the phase keeps it small, so the sine keeps its precision over long signals.
        phase = std::fmod (phase + twoPi * frequency / rate, twoPi);
        for (int c = 0; c < channelCount; ++c)
        {
            // xorshift64*: cheap, deterministic, uniform in -1..1.
            noiseState ^= noiseState >> 12;
            noiseState ^= noiseState << 25;
            noiseState ^= noiseState >> 27;
            std::uint64_t bits = noiseState * 0x2545F4914F6CDD1Dull;
            // The top 53 bits of the product become a fraction in [0, 1), which is then mapped to
            // -1..1.
            double uniform = static_cast<double> (bits >> 11) / 9007199254740992.0 * 2.0 - 1.0;
            // Every channel shares the sweep but draws its own noise. The generator advances once
            // per sample in channel order, so the noise depends on the channel count.
            interleaved[i * channelCount + c] = sweep + noiseAmplitude * uniform;
        }
    }
    position += n;
    return n;
}

std::string TestSignal::describe () const
{
    char text[160];
    std::snprintf (text, sizeof text, "built-in test signal (sweep %.0f Hz..%.0f Hz at -6 dBFS plus noise at -26 dBFS)",
                   startHz, endHz);
    return text;
}

} // namespace vmeqrender
