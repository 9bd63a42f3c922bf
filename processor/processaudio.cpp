// The per-block signal path: Level gain, five bands per channel at the internal rate, the
// 69-tap half-band decimator, the latency-matched dry path for Bypass, the channel mix into
// the analyser and the 2049 spectrum magnitudes.
//
// The output is bit for bit that of the straightforward form (channel after channel, sample
// after sample, the decimator history shifted in place). Three changes of the order of work,
// none of the arithmetic, make it fast: the block is done in pieces of up to kChunk host
// samples; within a piece the band chain runs first and stores its internal-rate output
// behind the decimator history, so that the FIR sums of several output samples (each in its
// own fixed order) can run side by side; and in stereo both channels share two-double lanes.

#include "processor/bandlanes.h"
#include "processor/magnitudes.h"
#include "processor/vmeq_processor.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

/// Level gain: 10^((24 x - 12) / 20), written as exp (ln 10 * 24 / 20 * x - ln 10 * 12 / 20).
constexpr double kLevelGainSlope = 2.7631021115928553;
constexpr double kLevelGainOffset = 1.3815510557964277;

/// Samples between two analyser frames.
constexpr int kAnalyzerHop = SpectrumAnalyzer::kHopSize;

/// One decimator output: the kernel's symmetric sum around `newest` (the internal sample that
/// carries the input), h[i] = newest[-i]. The centre term first, then the folded pairs i = 0..M-1.
template <typename V>
inline V firSum (const V* newest, const V* kernel)
{
    constexpr int N = VMEQ_Processor::kFirTaps;
    constexpr int M = VMEQ_Processor::kFirCenter;
    V r = kernel[M] * newest[-M];
    for (int i = 0; i < M; ++i)
        r = r + kernel[i] * (newest[-i] + newest[i - (N - 1)]);
    return r;
}

/// Four decimator outputs whose newest samples lie 2 apart, each summed in firSum's order.
template <typename V>
inline void firSum4 (const V* newest, const V* kernel, V* out)
{
    constexpr int N = VMEQ_Processor::kFirTaps;
    constexpr int M = VMEQ_Processor::kFirCenter;
    const V* a = newest;
    const V* b = newest + 2;
    const V* c = newest + 4;
    const V* d = newest + 6;
    V ra = kernel[M] * a[-M];
    V rb = kernel[M] * b[-M];
    V rc = kernel[M] * c[-M];
    V rd = kernel[M] * d[-M];
    for (int i = 0; i < M; ++i)
    {
        const V k = kernel[i];
        ra = ra + k * (a[-i] + a[i - (N - 1)]);
        rb = rb + k * (b[-i] + b[i - (N - 1)]);
        rc = rc + k * (c[-i] + c[i - (N - 1)]);
        rd = rd + k * (d[-i] + d[i - (N - 1)]);
    }
    out[0] = ra;
    out[1] = rb;
    out[2] = rc;
    out[3] = rd;
}

/// A section's states and last step values back at their construction values; its settings and
/// coefficients stay.
void clearStates (FilterSection& section)
{
    const FilterSection fresh;
    section.hp = fresh.hp;
    section.bp = fresh.bp;
    section.lp = fresh.lp;
    section.diff = fresh.diff;
    section.ghp = fresh.ghp;
    section.gbp = fresh.gbp;
    section.s1 = fresh.s1;
    section.s2 = fresh.s2;
}

} // namespace

VMEQ_Processor::BlockValues VMEQ_Processor::takeBlockValues () const
{
    BlockValues v;
    for (int b = 0; b < kNumBands; ++b)
        v.bands[b] = getBandParams (b);
    v.level = level.load (std::memory_order_relaxed);
    v.bypass = bypass.load (std::memory_order_relaxed);
    return v;
}

void VMEQ_Processor::decimate (double y0, double y1, double& out, int channel)
{
    double* history = firHistories[channel];
    const double* k = firKernels[channel];
    // h[0] = y0, h[i] = history[kFirHistory - i] for i = 1 .. 68.
    double h[kFirTaps];
    h[0] = y0;
    for (int i = 1; i < kFirTaps; ++i)
        h[i] = history[kFirHistory - i];
    double r = k[firCenter] * h[firCenter];
    for (int i = 0; i < firCenter; ++i)
        r = r + k[i] * (h[i] + h[firTaps - 1 - i]);
    for (int i = 0; i + 2 < kFirHistory; ++i)
        history[i] = history[i + 2];
    history[kFirHistory - 2] = y0;
    history[kFirHistory - 1] = y1;
    out = r;
}

template <typename Sample>
void VMEQ_Processor::processAudio (Sample** inputs, Sample** outputs, int channels, int numSamples,
                                   double hostRate)
{
    processAudio (takeBlockValues (), inputs, outputs, channels, numSamples, hostRate);
}

template <typename Sample>
void VMEQ_Processor::processAudio (const BlockValues& values, Sample** inputs, Sample** outputs,
                                   int channels, int numSamples, double hostRate)
{
    if (!workVectorsReady ())
        return;
    channels = std::clamp (channels, 0, 2);
    numSamples = std::max (numSamples, 0);

    const double gain = std::exp (kLevelGainSlope * values.level - kLevelGainOffset);
    const double designRate = oversampling == 1 ? 2.0 * hostRate : hostRate;
    const int dryLength = oversampling == 1 ? static_cast<int> (latencySamples) : 0;

    for (int c = 0; c < channels; ++c)
    {
        for (int b = 0; b < kNumBands; ++b)
        {
            const BandParams& p = values.bands[b];
            bandFilters[b][c].setParams (p.in, p.hz, p.q, p.db, p.type, p.order, designRate);
        }
        dryDelays[c].resize (dryLength);
    }

    const bool together = channels == 2 && channelsRunAlike (bandFilters);
    const int pieceMax = static_cast<int> (std::min<size_t> (kChunk, std::max<size_t> (mixBuffer.size (), 1)));
    bool frameCame = false;
    for (int offset = 0; offset < numSamples; offset += pieceMax)
    {
        const int count = std::min (pieceMax, numSamples - offset);
        processPiece (inputs, outputs, channels, offset, count, gain, dryLength, values.bypass,
                      together);
        analyzer.pushBlock (mixBuffer.data (), count);
        samplesSinceFrame += count;
        if (samplesSinceFrame >= kAnalyzerHop)
        {
            frameCame = true;
            samplesSinceFrame %= kAnalyzerHop;
        }
    }
    clearNonFiniteStates ();
    if (frameCame || magnitudesStale)
        updateMagnitudes ();
}

void VMEQ_Processor::clearNonFiniteStates ()
{
    // A NaN or an infinity in the input (or a finite input too large for the bands) leaves a
    // non-finite value in the band states, and their feedback would keep it there for the rest of
    // the instance's life. Once per block, each band section and each decimator history that holds
    // such a value goes back to its construction state (zeros), so the output is finite again from
    // the next block on. Finite states are never touched: finite input plays bit for bit as ever.
    // The dry delays hold input samples only and empty themselves within the latency; the
    // analyser's ring does the same within its 4096 samples.
    for (int c = 0; c < 2; ++c)
    {
        for (int b = 0; b < kNumBands; ++b)
            for (FilterSection* section : {&bandFilters[b][c].section1, &bandFilters[b][c].section2})
                if (!std::isfinite (section->s1) || !std::isfinite (section->s2))
                    clearStates (*section);
        double* history = firHistories[c];
        if (!std::all_of (history, history + kFirHistory, [] (double v) { return std::isfinite (v); }))
            std::fill_n (history, kFirHistory, 0.0);
    }
}

template <typename Sample>
void VMEQ_Processor::processPiece (Sample** inputs, Sample** outputs, int channels, int offset,
                                   int count, double gain, int dryLength, bool bypassed,
                                   bool together)
{
    if (channels == 0)
    {
        std::fill_n (mixBuffer.data (), count, 0.0f);
        return;
    }
    const double mixWeight = 1.0 / channels;
    if (together)
    {
        runLanes<Lanes2> (inputs, outputs, 0, offset, count, gain, dryLength, bypassed, true,
                          mixWeight);
        return;
    }
    for (int c = 0; c < channels; ++c)
        runLanes<double> (inputs, outputs, c, offset, count, gain, dryLength, bypassed, c == 0,
                          mixWeight);
}

template <typename V, typename Sample>
void VMEQ_Processor::runLanes (Sample* const* inputs, Sample* const* outputs, int firstChannel,
                               int offset, int count, double gain, int dryLength, bool bypassed,
                               bool firstInMix, double mixWeight)
{
    using T = LaneTraits<V>;
    constexpr int lanes = T::kLanes;
    V* work;
    V* wet;
    const V* kernel;
    if constexpr (lanes == 2)
    {
        work = firWorkStereo;
        wet = wetStereo;
        kernel = firKernelLanes;
    }
    else
    {
        work = firWorkMono;
        wet = wetMono;
        kernel = firKernels[firstChannel];
    }

    BandChainLanes<V> chain;
    chain.load (bandFilters, firstChannel);

    const bool decimating = oversampling == 1;
    double lane[2];
    if (decimating)
        for (int i = 0; i < kFirHistory; ++i)
        {
            for (int l = 0; l < lanes; ++l)
                lane[l] = firHistories[firstChannel + l][i];
            work[i] = T::load (lane);
        }
    for (int l = 0; l < lanes; ++l)
        std::copy_n (dryDelays[firstChannel + l].values, dryLength, dryWork[firstChannel + l]);

    // Band chain, and the inputs kept for the dry path (the outputs may overwrite them).
    const V g = T::splat (gain);
    V* internal = work + kFirHistory;
    for (int s = 0; s < count; ++s)
    {
        for (int l = 0; l < lanes; ++l)
        {
            lane[l] = static_cast<double> (inputs[firstChannel + l][offset + s]);
            dryWork[firstChannel + l][dryLength + s] = lane[l];
        }
        const V w = g * T::load (lane);
        if (decimating)
        {
            internal[2 * s] = chain.tick (w);
            internal[2 * s + 1] = chain.tick (T::splat (0.0));
        }
        else
            wet[s] = chain.tick (w);
    }
    chain.save (bandFilters, firstChannel);

    if (decimating)
    {
        int s = 0;
        for (; s + 4 <= count; s += 4)
            firSum4 (internal + 2 * s, kernel, wet + s);
        for (; s < count; ++s)
            wet[s] = firSum (internal + 2 * s, kernel);
        // Carry the newest kFirHistory internal samples over to the next piece.
        for (int i = 0; i < kFirHistory; ++i)
        {
            T::store (lane, work[2 * count + i]);
            for (int l = 0; l < lanes; ++l)
                firHistories[firstChannel + l][i] = lane[l];
        }
    }

    float* mix = mixBuffer.data ();
    for (int s = 0; s < count; ++s)
    {
        T::store (lane, wet[s]);
        for (int l = 0; l < lanes; ++l)
        {
            const int c = firstChannel + l;
            const double y = bypassed ? dryWork[c][s] : lane[l];
            outputs[c][offset + s] = static_cast<Sample> (y);
            const double before = (firstInMix && l == 0) ? static_cast<double> (0.0f)
                                                         : static_cast<double> (mix[s]);
            mix[s] = static_cast<float> (before + y * mixWeight);
        }
    }

    for (int l = 0; l < lanes; ++l)
        std::copy_n (dryWork[firstChannel + l] + count, dryLength,
                     dryDelays[firstChannel + l].values);
}

void VMEQ_Processor::updateMagnitudes ()
{
    spectrumMagnitudes (analyzer.frame, magnitudes.data ());
    magnitudesStale = false;
}

template void VMEQ_Processor::processAudio<float> (float**, float**, int, int, double);
template void VMEQ_Processor::processAudio<double> (double**, double**, int, int, double);
template void VMEQ_Processor::processAudio<float> (const BlockValues&, float**, float**, int, int,
                                                   double);
template void VMEQ_Processor::processAudio<double> (const BlockValues&, double**, double**, int,
                                                    int, double);

} // namespace tolvane
