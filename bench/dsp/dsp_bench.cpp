// Speed of the per-sample DSP: a five-band chain of BandFilter::tick, the analyser's pushBlock
// (frames included) and the band magnitude the editor evaluates per curve point. Each prints
// the time per sample (per call for the magnitude) as the counter per_sample (per_call); there
// is no threshold.

#include "dsp/bandfilter.h"
#include "dsp/bandparams.h"
#include "dsp/spectrumanalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace tolvane;

constexpr int kBlock = 1024;

std::vector<double> noise (int n)
{
    std::vector<double> v (n);
    uint32_t state = 1u;
    for (double& x : v)
    {
        state = state * 1664525u + 1013904223u;
        x = static_cast<double> (state >> 8) / 8388608.0 - 1.0;
    }
    return v;
}

/// Time per sample (or call), printed with its unit (for example "31.2ns"), from the number
/// of samples each iteration handles; in seconds in the JSON output.
benchmark::Counter timePer (double perIteration)
{
    return benchmark::Counter (perIteration, benchmark::Counter::kIsIterationInvariantRate
                                                 | benchmark::Counter::kInvert);
}

/// Five bands as a user might set them: which steps run depends on type and slope.
void setBands (BandFilter (&bands)[kNumBands], bool mixed, double fs)
{
    // {in, hz, q, db, type, order}
    const BandParams mixedBands[kNumBands] = {{1, 0.10, 0.40, 0.60, 5.0 / 6.0, 1.0},  // HP 24
                                              {1, 0.35, 0.45, 0.65, 3.0 / 6.0, 0.0},  // L Shelf 12
                                              {1, 0.55, 0.55, 0.30, 0.0, 0.0},        // Bell
                                              {1, 0.80, 0.40, 0.70, 2.0 / 6.0, 0.0},  // High Shelf
                                              {1, 0.95, 0.40, 0.50, 5.0 / 6.0, 2.0 / 3.0}}; // LP 18
    for (int b = 0; b < kNumBands; ++b)
    {
        BandParams p = mixedBands[b];
        if (! mixed)
            p.type = 0.0; // five Bells
        bands[b].setParams (p, fs);
    }
}

void BM_FiveBandChainTick (benchmark::State& state)
{
    BandFilter bands[kNumBands];
    setBands (bands, state.range (0) != 0, 96000.0);
    const std::vector<double> input = noise (kBlock);
    std::vector<double> output (kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            double x = input[i];
            for (BandFilter& band : bands)
                x = band.tick (x);
            output[i] = x;
        }
        benchmark::DoNotOptimize (output.data ());
        benchmark::ClobberMemory ();
    }
    state.SetItemsProcessed (state.iterations () * kBlock);
    state.counters["per_sample"] = timePer (kBlock);
}
BENCHMARK (BM_FiveBandChainTick)->ArgName ("mixed")->Arg (0)->Arg (1);

void BM_AnalyzerPushBlock (benchmark::State& state)
{
    const int block = static_cast<int> (state.range (0));
    auto analyzer = std::make_unique<SpectrumAnalyzer> ();
    analyzer->reset ();
    const std::vector<double> source = noise (block);
    const std::vector<float> input (source.begin (), source.end ());
    std::vector<float> buffer (block);
    for (auto _ : state)
    {
        // pushBlock zeroes what it consumed; the copy stands for the processor's channel mix.
        std::copy (input.begin (), input.end (), buffer.begin ());
        analyzer->pushBlock (buffer.data (), block);
        benchmark::DoNotOptimize (analyzer->frame);
        benchmark::ClobberMemory ();
    }
    state.SetItemsProcessed (state.iterations () * block);
    state.counters["per_sample"] = timePer (block);
}
// Whole numbers of hops, so that every iteration pays its share of frames.
BENCHMARK (BM_AnalyzerPushBlock)->ArgName ("block")->Arg (64)->Arg (1024)->Arg (4096);

void BM_BandMagnitudeAt (benchmark::State& state)
{
    BandFilter bands[kNumBands];
    setBands (bands, true, 96000.0);
    constexpr int kPoints = 512;
    std::vector<double> freqs (kPoints);
    for (int i = 0; i < kPoints; ++i)
        freqs[i] = 20.0 * std::pow (1000.0, i / double (kPoints - 1));
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double f : freqs)
            for (const BandFilter& band : bands)
                sum += band.magnitudeAt (f);
        benchmark::DoNotOptimize (sum);
    }
    state.SetItemsProcessed (state.iterations () * kPoints * kNumBands);
    state.counters["per_call"] = timePer (kPoints * kNumBands);
}
BENCHMARK (BM_BandMagnitudeAt);

} // namespace
