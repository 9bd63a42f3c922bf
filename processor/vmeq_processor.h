#pragma once
// The plug-in's VST3 audio component: buses, parameter intake, the 2x oversampled five-band
// signal path with FIR decimation, the latency-matched dry path for Bypass, the processor state
// and the display blocks sent to the controller.

#include "processor/drydelay.h"
#include "processor/lanes.h"

#include "common/displayblock.h"
#include "dsp/bandfilter.h"
#include "dsp/bandparams.h"
#include "dsp/spectrumanalyzer.h"

#include "public.sdk/source/vst/utility/dataexchange.h"
#include "public.sdk/source/vst/vstaudioeffect.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tolvane {

class VMEQ_Processor : public Steinberg::Vst::AudioEffect
{
public:
    using tresult = Steinberg::tresult;
    using FUnknown = Steinberg::FUnknown;
    using IBStream = Steinberg::IBStream;
    using IConnectionPoint = Steinberg::Vst::IConnectionPoint;

    /// Decimator length in taps, its centre tap and the latency it costs in host samples.
    static constexpr int kFirTaps = 69;
    static constexpr int kFirCenter = (kFirTaps - 1) / 2;
    static constexpr int kLatencySamples = kFirCenter / 2;
    /// Room of each kernel array; the first kFirTaps entries are designed and used.
    static constexpr int kFirCapacity = 512;

    VMEQ_Processor ();
    ~VMEQ_Processor () override;

    /// [main thread] Factory entry: a new processor as its IAudioProcessor, one reference owned
    /// by the caller. The context is not used.
    static FUnknown* createInstance (void* context);

    /// [main thread] Adds the stereo buses, designs the decimator kernels, resets the analyser.
    tresult PLUGIN_API initialize (FUnknown* context) override;
    /// [main thread] Releases the work vectors, then the base's buses and host context.
    tresult PLUGIN_API terminate () override;

    /// [main thread] Creates the display-exchange handler once the base accepts the peer.
    tresult PLUGIN_API connect (IConnectionPoint* other) override;
    /// [main thread] Destroys the display-exchange handler, whether or not the peer is ours.
    tresult PLUGIN_API disconnect (IConnectionPoint* other) override;
    /// [main thread, or the audio thread in some hosts] Opens or closes the exchange queue.
    tresult PLUGIN_API setActive (Steinberg::TBool state) override;

    /// [main thread] Reads one 268-byte ProcessorState; all or nothing.
    tresult PLUGIN_API setState (IBStream* state) override;
    /// [main thread] Writes one 268-byte ProcessorState.
    tresult PLUGIN_API getState (IBStream* state) override;

    /// [main thread] Mono/mono or stereo/stereo; anything else is refused (see the rules inside).
    tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                           Steinberg::int32 numIns,
                                           Steinberg::Vst::SpeakerArrangement* outputs,
                                           Steinberg::int32 numOuts) override;
    /// [any thread] 32-bit and 64-bit samples.
    tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    /// [any thread] 17 host samples while oversampling, else 0.
    Steinberg::uint32 PLUGIN_API getLatencySamples () override;
    /// [main thread] Chooses the oversampling mode and sizes the work vectors.
    tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    /// [audio thread] One host block: parameter intake, signal path, one display block.
    tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;

    /// [audio thread] The signal path of one block, for float or double samples. Input and
    /// output buffers of a channel may be the same. numChannels 0..2, numSamples any size.
    template <typename Sample>
    void processAudio (Sample** inputs, Sample** outputs, int numChannels, int numSamples,
                       double hostRate);

    /// [audio thread] One decimator step for one input sample of a channel: writes the FIR
    /// output at the moment y0 is newest, then advances the channel's history by y0 and y1.
    /// processAudio computes exactly these values, several samples at a time.
    void decimate (double y0, double y1, double& out, int channel);

    // Read-only views for inspection and tests. [any thread, while not processing]
    bool isOversampling () const { return oversampling != 0; }
    double getInternalRate () const { return internalRate; }
    const double* getFirKernel (int channel) const { return firKernels[channel]; }
    size_t getMixBufferSize () const { return mixBuffer.size (); }
    size_t getMagnitudesSize () const { return magnitudes.size (); }
    const float* getMagnitudes () const { return magnitudes.data (); }
    /// The values that process and getState use now.
    BandParams getBandParams (int band) const;
    double getLevel () const { return level.load (std::memory_order_relaxed); }
    double getZoom () const { return zoom.load (std::memory_order_relaxed); }
    double getOutput () const { return output.load (std::memory_order_relaxed); }
    bool getBypass () const { return bypass.load (std::memory_order_relaxed); }

    /// The processor's own values at construction (not the controller's parameter defaults).
    static BandParams constructionBand (int band);
    static constexpr double kConstructionLevel = 0.5;
    static constexpr double kConstructionZoom = 1.0 / 3.0;
    static constexpr double kConstructionOutput = 0.0;

private:
    /// Host samples per pass of the fast signal path; the whole block is done in such pieces.
    static constexpr int kChunk = 256;
    /// Decimator history carried between pieces: the newest kFirTaps - 1 internal samples.
    static constexpr int kFirHistory = kFirTaps - 1;

    struct BlockValues
    {
        BandParams bands[kNumBands];
        double level;
        bool bypass;
    };

    BlockValues takeBlockValues () const;
    template <typename Sample>
    void processAudio (const BlockValues& values, Sample** inputs, Sample** outputs,
                       int numChannels, int numSamples, double hostRate);
    void storeParameter (Steinberg::Vst::ParamID id, double value);
    bool workVectorsReady () const;
    void sendDisplayBlock (const BlockValues& values);
    void updateMagnitudes ();
    void clearNonFiniteStates ();

    template <typename Sample>
    void processPiece (Sample** inputs, Sample** outputs, int numChannels, int offset, int count,
                       double gain, int dryLength, bool bypassed, bool laneTogether);
    template <typename V, typename Sample>
    void runLanes (Sample* const* inputs, Sample* const* outputs, int firstChannel, int offset,
                   int count, double gain, int dryLength, bool bypassed, bool firstInMix,
                   double mixWeight);

    // Normalized values; written by process (audio thread) and setState (main thread), read by
    // both and by getState. Each value is handed over whole.
    std::atomic<bool> bypass {false};
    std::atomic<double> level {kConstructionLevel};
    std::atomic<double> output {kConstructionOutput};
    std::atomic<double> zoom {kConstructionZoom};
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread takes no lock");

    Steinberg::int32 oversampling = 1;                  ///< 1: bands at twice the host rate
    std::atomic<double> bandParams[kNumBands][BandParams::kNumValues];
    BandFilter bandFilters[kNumBands][2];               ///< [band][channel]
    double internalRate = 0.0;                          ///< Hz; the design rate of the bands

    double firKernels[2][kFirCapacity] = {};            ///< the decimator kernel per channel
    /// Decimator history per channel, oldest first: the internal samples before the next one.
    double firHistories[2][kFirHistory] = {};
    const Steinberg::int32 firTaps = kFirTaps;
    const Steinberg::int32 firCenter = kFirCenter;
    const Steinberg::int32 latencySamples = kLatencySamples;

    DryDelay dryDelays[2];                              ///< dry input before the Level gain

    std::unique_ptr<Steinberg::Vst::DataExchangeHandler> dataExchange;
    Steinberg::Vst::DataExchangeBlock currentBlock {nullptr, 0,
                                                    Steinberg::Vst::InvalidDataExchangeBlockID};
    Steinberg::uint16 numChannels = 0;

    SpectrumAnalyzer analyzer;
    std::vector<float> mixBuffer;
    std::vector<float> magnitudes;
    /// Samples pushed since the analyser's last frame (mirrors its hop of 1024), and whether the
    /// magnitudes must be recomputed although no frame came.
    int samplesSinceFrame = 0;
    bool magnitudesStale = true;
    /// True once setupProcessing sized the work vectors for a valid rate; false after terminate.
    bool setUp = false;

    // Work memory of the fast signal path, sized once with the object.
    alignas (16) Lanes2 firKernelLanes[kFirTaps];        ///< both channels' kernels side by side
    alignas (16) Lanes2 firWorkStereo[kFirHistory + 2 * kChunk];
    double firWorkMono[kFirHistory + 2 * kChunk];
    alignas (16) Lanes2 wetStereo[kChunk];
    double wetMono[kChunk];
    double dryWork[2][DryDelay::kCapacity + kChunk];
};

} // namespace tolvane
