// Ring, window and frame of the spectrum analyser.

#include "dsp/spectrumanalyzer.h"

#include "dsp/besseli0.h"

#include <pffft.h>

#include <cmath>
#include <cstring>

namespace tolvane {
namespace {

constexpr int32_t kHalf = kFftSize / 2 - 1; // 2047: centre of the 4095-point window
constexpr float kWindowBeta = 9.42477798461914f; // 3 pi in single precision
constexpr double kWindowSum = 1.86;

} // namespace

SpectrumAnalyzer::SpectrumAnalyzer ()
{
    (void) fftSize;    // kept for inspection; the operations use the constants
    (void) invFftSize;
    setup = pffft_new_setup (kFftSize, PFFFT_REAL);

    // Right half from the Bessel series: argument in single precision, sum in double.
    const double i0Beta = besselI0 (kWindowBeta);
    const float halfSquared = static_cast<float> (kHalf * kHalf);
    for (int32_t i = 0; i <= kHalf; ++i)
    {
        const float x = kWindowBeta * std::sqrt (1.0f - static_cast<float> (i * i) / halfSquared);
        window[kHalf + i] = static_cast<float> (besselI0 (x) / i0Beta);
    }
    for (int32_t i = 1; i <= kHalf; ++i)
        window[kHalf - i] = window[kHalf + i];
    window[kFftSize - 1] = 0.0f;

    float sum = 0.0f;
    for (float v : window)
        sum += v;
    const double scale = kWindowSum * static_cast<double> (1.0f / sum);
    for (float& v : window)
        v = static_cast<float> (static_cast<double> (v) * scale);
}

SpectrumAnalyzer::~SpectrumAnalyzer ()
{
    if (setup)
        pffft_destroy_setup (setup);
}

void SpectrumAnalyzer::reset ()
{
    hopCounter = 0;
    writeIndex = 0;
    std::memset (inputRing, 0, sizeof (inputRing));
    std::memset (outputRing, 0, sizeof (outputRing));
}

template <typename Sample>
void SpectrumAnalyzer::push (Sample* buffer, int32_t n)
{
    // In runs that end at a frame or at the ring's end, so that the inner loop has no test.
    int32_t done = 0;
    while (done < n)
    {
        int32_t run = n - done;
        if (run > kHopSize - hopCounter)
            run = kHopSize - hopCounter;
        if (run > kFftSize - writeIndex)
            run = kFftSize - writeIndex;
        Sample* in = buffer + done;
        float* ring = inputRing + writeIndex;
        float* out = outputRing + writeIndex;
        for (int32_t i = 0; i < run; ++i)
        {
            ring[i] = static_cast<float> (in[i]);
            const float y = out[i];
            out[i] = 0.0f;
            in[i] = static_cast<Sample> (y);
        }
        done += run;
        writeIndex += run;
        if (writeIndex == kFftSize)
            writeIndex = 0;
        hopCounter += run;
        if (hopCounter == kHopSize)
        {
            hopCounter = 0;
            makeFrame ();
        }
    }
}

void SpectrumAnalyzer::pushBlock (float* buffer, int32_t n)
{
    push (buffer, n);
}

void SpectrumAnalyzer::pushBlock (double* buffer, int32_t n)
{
    push (buffer, n);
}

float SpectrumAnalyzer::pushSample (float x)
{
    push (&x, 1);
    return x;
}

void SpectrumAnalyzer::computeFrame ()
{
    makeFrame ();
}

void SpectrumAnalyzer::makeFrame ()
{
    // Oldest first: writeIndex has already moved past the newest sample.
    const int32_t older = kFftSize - writeIndex;
    std::memcpy (frame, inputRing + writeIndex, sizeof (float) * older);
    std::memcpy (frame + older, inputRing, sizeof (float) * writeIndex);
    for (int32_t j = 0; j < kFftSize; ++j)
        frame[j] = frame[j] * window[j];
    // No work buffer: PFFFT takes its 16 KB of scratch space from the stack.
    if (setup)
        pffft_transform_ordered (setup, frame, frame, nullptr, PFFFT_FORWARD);
}

void SpectrumAnalyzer::processSpectrum (std::complex<float>* bins, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        bins[i] = std::polar (std::abs (bins[i]), std::arg (bins[i]));
}

} // namespace tolvane
