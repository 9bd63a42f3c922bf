/*
 * Keeps per-channel state (band filters, decimator histories, dry delays, analyser) across calls
 * to block(), so a test has to feed it the same sequence of blocks and parameter values that the
 * processor gets. setRate() only picks whether block() oversamples; block() then sets up every
 * filter at the internal rate and runs the chain, the decimator and the dry delay sample by
 * sample. Only two channels have state, so numChannels must be 1 or 2.
 */
#pragma once
// The signal path written the straightforward way, as an independent reference for the
// processor's fast form: channel after channel, sample after sample, every band through
// BandFilter::tick, the decimator history shifted in place (newest at index 0), the dry delay a
// std::deque, the whole block's mix pushed into an analyser of its own.

#include "dsp/bandfilter.h"
#include "dsp/bandparams.h"
#include "dsp/kaiserfir.h"
#include "dsp/spectrumanalyzer.h"

#include <cmath>
#include <deque>
#include <vector>

namespace tolvane::test {

struct LiteralPath
{
    // Taps in the decimator kernel; M is the centre tap, the one term without a mirror partner.
    static constexpr int N = 69;
    static constexpr int M = 34;

    BandFilter filters[kNumBands][2];
    double kernels[2][N] = {};
    double histories[2][N] = {};
    std::deque<double> dry[2];
    SpectrumAnalyzer analyzer;
    std::vector<float> mix;
    float magnitudes[kNumSpectrumBins] = {};
    bool oversampling = true;

    LiteralPath ()
    {
        for (auto& k : kernels)
        {
            // The kernel is designed at 96000 Hz whatever the host rate, and its taps are doubled
            // afterwards.
            designKaiserFIR (N, k, 96000.0, 0.0, 24000.0, 110.0);
            for (double& tap : k)
                tap *= 2.0;
        }
        analyzer.reset ();
    }

    // Oversampling is chosen for host rates up to and including 48000 Hz.
    void setRate (double hostRate) { oversampling = hostRate <= 48000.0; }

    // Makes one output from two oversampled inputs: y0 is shifted in and the folded symmetric sum
    // is taken, then y1 is shifted in, so y1 only counts in later calls. The fold
    // k[i]*(h[i]+h[N-1-i]) holds only for a symmetric kernel, and its order of additions (centre
    // tap first, then i upward) fixes the exact bits that the fast form must reproduce.
    double decimate (double y0, double y1, int c)
    {
        double* h = histories[c];
        const double* k = kernels[c];
        for (int i = N - 1; i >= 1; --i)
            h[i] = h[i - 1];
        h[0] = y0;
        double r = k[M] * h[M];
        for (int i = 0; i < M; ++i)
            r = r + k[i] * (h[i] + h[N - 1 - i]);
        for (int i = N - 1; i >= 1; --i)
            h[i] = h[i - 1];
        h[0] = y1;
        return r;
    }

    template <typename Sample>
    void block (const Sample* const* in, Sample* const* out, int numChannels, int numSamples,
                double hostRate, const BandParams (&bands)[kNumBands], double level, bool bypass)
    {
        // With level 0.5 the exponent is about zero, so the gain is about 1; lower levels
        // attenuate and higher ones boost.
        const double g = std::exp (2.7631021115928553 * level - 1.3815510557964277);
        const double rate = oversampling ? 2.0 * hostRate : hostRate;
        // The dry delay in host samples; 17 matches the latency the processor reports when it
        // oversamples, and it is 0 at host rate.
        const size_t L = oversampling ? 17 : 0;
        mix.assign (static_cast<size_t> (numSamples), 0.0f);
        for (int c = 0; c < numChannels; ++c)
        {
            for (int b = 0; b < kNumBands; ++b)
            {
                const BandParams& p = bands[b];
                filters[b][c].setParams (p.in, p.hz, p.q, p.db, p.type, p.order, rate);
            }
            // Resizing at the start of each block keeps the stored dry samples across blocks; when
            // the mode switches, the oldest samples go or zeros are added at the back.
            while (dry[c].size () > L)
                dry[c].pop_front ();
            while (dry[c].size () < L)
                dry[c].push_back (0.0);
            for (int s = 0; s < numSamples; ++s)
            {
                const double x = static_cast<double> (in[c][s]);
                const double w = g * x;
                double wet, dryValue;
                if (oversampling)
                {
                    const double y0 = chain (w, c);
                    // The zero between input samples is the upsampling step: each host sample
                    // makes two ticks of the chain.
                    const double y1 = chain (0.0, c);
                    wet = decimate (y0, y1, c);
                    dryValue = dry[c].front ();
                    dry[c].pop_front ();
                    dry[c].push_back (x);
                }
                else
                {
                    wet = chain (w, c);
                    dryValue = x;
                }
                const double y = bypass ? dryValue : wet;
                out[c][s] = static_cast<Sample> (y);
                // Every channel's output is added at its scale 1/numChannels, with a rounding to
                // float after each addition, channel 0 first; the fast path has to add in the same
                // order to match bit for bit.
                mix[s] = static_cast<float> (static_cast<double> (mix[s]) + y * (1.0 / numChannels));
            }
        }
        analyzer.pushBlock (mix.data (), numSamples);
        const float* f = analyzer.frame;
        // The frame keeps the real DC value in f[0] and the real value of bin 2048 in f[1]; bins 1
        // to 2047 are real and imaginary pairs.
        magnitudes[0] = std::fabs (f[0]);
        for (int k = 1; k < 2048; ++k)
            magnitudes[k] = std::hypot (f[2 * k], f[2 * k + 1]);
        magnitudes[2048] = std::fabs (f[1]);
    }

    double chain (double v, int c)
    {
        for (int b = 0; b < kNumBands; ++b)
            v = filters[b][c].tick (v);
        return v;
    }
};

} // namespace tolvane::test
