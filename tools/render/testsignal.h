#pragma once
// The built-in test signal: a logarithmic sine sweep from 20 Hz to 20 kHz (or 0.45 of the rate,
// whichever is lower) at -6 dBFS, plus white noise at -26 dBFS, independent per channel. The same
// settings always give the same samples.

#include "render/audiofile.h"

#include <cstdint>

namespace vmeqrender {

class TestSignal : public SignalSource
{
public:
    TestSignal (double sampleRate, int channels, double seconds);

    int channels () const override { return channelCount; }
    double sampleRate () const override { return rate; }
    int64_t frames () const override { return totalFrames; }
    int64_t read (double* interleaved, int64_t count) override;
    std::string describe () const override;

private:
    double rate;
    int channelCount;
    int64_t totalFrames;
    int64_t position = 0;
    double startHz;
    double endHz;
    double phase = 0.0;
    std::uint64_t noiseState = 0x9E3779B97F4A7C15ull;
};

} // namespace vmeqrender
