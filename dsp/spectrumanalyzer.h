#pragma once
// Short-time spectrum analyser: the newest 4096 samples of a mono signal, Kaiser-windowed and
// transformed with PFFFT's ordered real FFT every 1024 samples. Single precision throughout.

#include "dsp/bandparams.h"

#include <complex>
#include <cstdint>

struct PFFFT_Setup;

namespace tolvane {

class SpectrumAnalyzer
{
public:
    static constexpr int32_t kHopSize = 1024; ///< samples between two frames

    /// Creates the 4096-point real FFT setup and the window; rings, counters and frame are zero.
    /// [main thread]
    SpectrumAnalyzer ();
    /// Releases the FFT setup. [main thread]
    ~SpectrumAnalyzer ();
    SpectrumAnalyzer (const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator= (const SpectrumAnalyzer&) = delete;

    /// Restarts the hop count and clears both rings; `frame` keeps the last transform.
    /// [main thread, never during a push]
    void reset ();

    /// Consumes buffer[0 .. n-1] in order and writes the output ring's value (always 0) over
    /// each consumed sample; makes a frame after every 1024th sample. n <= 0 does nothing.
    /// [audio thread]
    void pushBlock (float* buffer, int32_t n);
    /// The same for doubles: each sample enters in single precision. [audio thread]
    void pushBlock (double* buffer, int32_t n);
    /// Pushes one sample and returns the output ring's value (0). [audio thread]
    float pushSample (float x);

    /// Makes a frame from the ring now, without touching the hop count. [audio thread]
    void computeFrame ();

    /// Replaces each of n complex values by the polar form of its own magnitude and angle
    /// (unchanged up to rounding): the place for a spectral process. [audio thread]
    static void processSpectrum (std::complex<float>* bins, int32_t n);

    /// The analysis window: a symmetric 4095-point Kaiser window (beta 3 pi) and one zero,
    /// scaled to sum to 1.86. [any thread]
    const float* analysisWindow () const { return window; }

private:
    template <typename Sample>
    void push (Sample* buffer, int32_t n);
    void makeFrame ();

    int32_t fftSize = kFftSize;
    float invFftSize = 1.0f / kFftSize;
    PFFFT_Setup* setup = nullptr;
    float window[kFftSize];
    int32_t hopCounter = 0; ///< samples pushed since the last frame, 0..1023
    int32_t writeIndex = 0; ///< ring position of the next sample, 0..4095
    float inputRing[kFftSize] = {};
    float outputRing[kFftSize] = {};

public:
    /// The newest frame, PFFFT's ordered layout: [0] = X[0] (DC), [1] = X[2048] (Nyquist), then
    /// Re X[k], Im X[k] at [2k], [2k+1] for k = 1..2047; unscaled. Read it on the audio thread
    /// between pushes. 16-byte aligned, as the SIMD transform needs.
    alignas (16) float frame[kFftSize] = {};
};

} // namespace tolvane
