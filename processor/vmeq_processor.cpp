// Construction, lifecycle, buses, sample sizes, latency and processing set-up.

#include "processor/vmeq_processor.h"

#include "common/uids.h"
#include "dsp/kaiserfir.h"

#include "pluginterfaces/base/ustring.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <new>

namespace tolvane {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/// Q 1.0 and slope "12" for every band; 80, 200, 2000, 6000 and 16000 Hz.
constexpr double kConstructionQ = 0.41524101186092033;
constexpr double kConstructionHz[kNumBands] = {0.18179490885715513, 0.30195480762003557,
                                               0.6039096152400711, 0.7479786719203767,
                                               0.8766019785258037};

/// The decimator kernel's design: a half-band low-pass at a quarter of 96 kHz, 110 dB down.
constexpr double kFirDesignRate = 96000.0;
constexpr double kFirPassEdge = 24000.0;
constexpr double kFirAttenuationDb = 110.0;

/// Blocks longer than this (in samples) are still processed, in pieces of at most this length.
constexpr size_t kLargestMixBlock = size_t (1) << 20;

/// Up to this host rate the bands run at twice the rate.
constexpr double kHighestOversampledRate = 48000.0;

int channelCount (SpeakerArrangement arrangement)
{
    return static_cast<int> (std::bitset<64> (arrangement).count ());
}

} // namespace

BandParams VMEQ_Processor::constructionBand (int band)
{
    BandParams p;
    p.in = 1.0;
    p.hz = kConstructionHz[band];
    p.q = kConstructionQ;
    p.db = 0.5;
    p.type = 0.0;
    p.order = 1.0 / 3.0;
    return p;
}

VMEQ_Processor::VMEQ_Processor () : mixBuffer (1, 0.0f), magnitudes (1, 0.0f)
{
    for (int b = 0; b < kNumBands; ++b)
    {
        const BandParams p = constructionBand (b);
        for (int k = 0; k < BandParams::kNumValues; ++k)
            bandParams[b][k].store (p[k], std::memory_order_relaxed);
    }
    setControllerClass (ControllerUID);
}

VMEQ_Processor::~VMEQ_Processor () = default;

FUnknown* VMEQ_Processor::createInstance (void* /*context*/)
{
    return static_cast<IAudioProcessor*> (new VMEQ_Processor ());
}

BandParams VMEQ_Processor::getBandParams (int band) const
{
    BandParams p;
    for (int k = 0; k < BandParams::kNumValues; ++k)
        p[k] = bandParams[band][k].load (std::memory_order_relaxed);
    return p;
}

tresult PLUGIN_API VMEQ_Processor::initialize (FUnknown* context)
{
    const tresult result = AudioEffect::initialize (context);
    if (result != kResultOk)
        return result;

    addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo);

    for (int c = 0; c < 2; ++c)
    {
        designKaiserFIR (firTaps, firKernels[c], kFirDesignRate, 0.0, kFirPassEdge,
                         kFirAttenuationDb);
        for (int i = 0; i < firTaps; ++i)
            firKernels[c][i] *= 2.0;
    }
    for (int i = 0; i < kFirTaps; ++i)
        firKernelLanes[i] = Lanes2 {firKernels[0][i], firKernels[1][i]};

    analyzer.reset ();
    samplesSinceFrame = 0;
    magnitudesStale = true;
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Processor::terminate ()
{
    setUp = false;
    std::vector<float> ().swap (mixBuffer);
    std::vector<float> ().swap (magnitudes);
    return AudioEffect::terminate ();
}

tresult PLUGIN_API VMEQ_Processor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                       SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs)
        return kResultFalse;
    if (audioInputs.empty () || audioOutputs.empty ())
        return kResultFalse;
    auto* in = FCast<AudioBus> (audioInputs.at (0).get ());
    auto* out = FCast<AudioBus> (audioOutputs.at (0).get ());
    if (!in || !out)
        return kResultFalse;

    const int inChannels = channelCount (inputs[0]);
    const int outChannels = channelCount (outputs[0]);
    if (inChannels == 1 && outChannels == 1)
    {
        if (in->getArrangement () == inputs[0])
            return kResultOk;
        in->setArrangement (inputs[0]);
        in->setName (STR16 ("Mono In"));
        out->setArrangement (outputs[0]);
        out->setName (STR16 ("Mono Out"));
        return kResultOk;
    }
    if (inChannels == 2 && outChannels == 2)
    {
        in->setArrangement (inputs[0]);
        in->setName (STR16 ("Stereo In"));
        out->setArrangement (outputs[0]);
        out->setName (STR16 ("Stereo Out"));
        return kResultOk;
    }
    if (in->getArrangement () != SpeakerArr::kStereo)
    {
        in->setArrangement (SpeakerArr::kStereo);
        in->setName (STR16 ("Stereo In"));
        out->setArrangement (SpeakerArr::kStereo);
        out->setName (STR16 ("Stereo Out"));
    }
    return kResultFalse;
}

tresult PLUGIN_API VMEQ_Processor::canProcessSampleSize (int32 symbolicSampleSize)
{
    return static_cast<uint32> (symbolicSampleSize) <= kSample64 ? kResultOk : kResultFalse;
}

uint32 PLUGIN_API VMEQ_Processor::getLatencySamples ()
{
    return oversampling == 1 ? static_cast<uint32> (latencySamples) : 0u;
}

tresult PLUGIN_API VMEQ_Processor::setupProcessing (ProcessSetup& setup)
{
    // A refused set-up changes nothing: the processor goes on with the set-up it had (rate,
    // oversampling, latency, work vectors and the stored processSetup alike).
    // A rate that is not a positive number would design every band with a division by zero
    // or NaN and poison the filter states for good.
    if (!(setup.sampleRate > 0.0) || !std::isfinite (setup.sampleRate))
        return kInvalidArgument;
    if (canProcessSampleSize (setup.symbolicSampleSize) != kResultOk)
        return kResultFalse;

    // One more than the largest block. The signal path works in pieces that fit mixBuffer, so a
    // host block longer than announced cannot overflow it, a block size below 1 still leaves
    // room for one sample, and an absurd block size (2^31 - 1) is not worth gigabytes.
    const size_t announced = static_cast<size_t> (std::max (setup.maxSamplesPerBlock, int32 (0)));
    const size_t mixSize = std::min (announced, kLargestMixBlock) + 1;
    try
    {
        // Every allocation first, so that running out of memory leaves the old set-up whole.
        mixBuffer.reserve (mixSize);
        magnitudes.reserve (kNumSpectrumBins);
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    mixBuffer.resize (mixSize, 0.0f);
    if (magnitudes.size () != static_cast<size_t> (kNumSpectrumBins))
    {
        magnitudes.resize (kNumSpectrumBins, 0.0f);
        magnitudesStale = true;
    }
    oversampling = setup.sampleRate <= kHighestOversampledRate ? 1 : 0;
    internalRate = oversampling ? 2.0 * setup.sampleRate : setup.sampleRate;
    setUp = true;
    return AudioEffect::setupProcessing (setup);
}

bool VMEQ_Processor::workVectorsReady () const
{
    return setUp && mixBuffer.size () >= 1 && magnitudes.size () == static_cast<size_t> (kNumSpectrumBins);
}

} // namespace tolvane
