// The processor's whole path (parameter intake, five bands, decimator, analyser, magnitudes)
// in stereo float blocks, all five bands active. Prints ns per stereo frame and the x-realtime
// factor of one core.

#include "processor/vmeq_processor.h"
#include "tests/processor/literalpath.h"

#include "common/statestream.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "public.sdk/source/common/memorystream.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using tolvane::VMEQ_Processor;

/// All five bands active: a High Pass "24", a Bell, a first-order Low Shelf, an "H Shelf 12"
/// and a Low Pass "24"; set through a stored state, as a host restoring a project does.
void setBands (VMEQ_Processor& p)
{
    tolvane::ProcessorState state;
    state.zoom = 1.0 / 3.0;
    state.level = 0.55;
    const double values[tolvane::kNumBands][6] = {
        {1.0, 0.07, 0.40, 0.50, 6.0 / 6.0, 1.0},
        {1.0, 0.35, 0.55, 0.80, 0.0, 1.0 / 3.0},
        {1.0, 0.50, 0.42, 0.30, 1.0 / 6.0, 1.0 / 3.0},
        {1.0, 0.70, 0.45, 0.65, 4.0 / 6.0, 1.0 / 3.0},
        {1.0, 0.90, 0.40, 0.50, 5.0 / 6.0, 1.0},
    };
    for (int b = 0; b < tolvane::kNumBands; ++b)
        for (int k = 0; k < 6; ++k)
            state.bands[b][k] = values[b][k];
    IPtr<MemoryStream> stream = owned (new MemoryStream ());
    tolvane::writeProcessorState (stream, state);
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    p.setState (stream);
}

struct Rig
{
    VMEQ_Processor* p = new VMEQ_Processor ();
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPtrs, outPtrs;
    AudioBusBuffers inBus {}, outBus {};
    ProcessData data {};
    double rate;
    int block;

    Rig (double rate, int block) : rate (rate), block (block)
    {
        p->initialize (nullptr);
        ProcessSetup setup {kRealtime, kSample32, block, rate};
        p->setupProcessing (setup);
        p->setActive (true);
        in.assign (2, std::vector<float> (static_cast<size_t> (block)));
        out.assign (2, std::vector<float> (static_cast<size_t> (block)));
        for (int c = 0; c < 2; ++c)
        {
            inPtrs.push_back (in[static_cast<size_t> (c)].data ());
            outPtrs.push_back (out[static_cast<size_t> (c)].data ());
        }
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inPtrs.data ();
        outBus.channelBuffers32 = outPtrs.data ();
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = block;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }
    ~Rig ()
    {
        p->setActive (false);
        p->terminate ();
        p->release ();
    }

    void fillSignal (unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> u (-0.5f, 0.5f);
        for (auto& ch : in)
            for (float& s : ch)
                s = u (rng);
    }
    void fillSilence ()
    {
        for (auto& ch : in)
            std::fill (ch.begin (), ch.end (), 0.0f);
    }
};

void report (benchmark::State& state, const Rig& rig)
{
    const double frames = static_cast<double> (state.iterations ()) * rig.block;
    state.counters["x_realtime"] = benchmark::Counter (frames / rig.rate, benchmark::Counter::kIsRate);
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Process (benchmark::State& state)
{
    Rig rig (static_cast<double> (state.range (0)), static_cast<int> (state.range (1)));
    setBands (*rig.p);
    rig.fillSignal (1);
    for (auto _ : state)
    {
        rig.p->process (rig.data);
        benchmark::ClobberMemory ();
    }
    report (state, rig);
}

// Digital silence (zeros, not flagged silent) after a second of signal: the band states decay
// through denormal values, which cost what they cost (no flush-to-zero, no offsets).
void BM_SilenceAfterSignal (benchmark::State& state)
{
    Rig rig (48000.0, 256);
    setBands (*rig.p);
    rig.fillSignal (2);
    for (int i = 0; i < 48000 / 256; ++i)
        rig.p->process (rig.data);
    rig.fillSilence ();
    for (auto _ : state)
    {
        rig.p->process (rig.data);
        benchmark::ClobberMemory ();
    }
    report (state, rig);
}

// The same work in the straightforward form (channel after channel, the decimator history
// shifted in place, every band through BandFilter::tick), as a yardstick measured under the
// same machine load as the cases above.
void BM_LiteralForm (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    const int block = static_cast<int> (state.range (1));
    Rig rig (rate, block); // for its signal and the band values it sets
    setBands (*rig.p);
    rig.fillSignal (1);
    tolvane::test::LiteralPath literal;
    literal.setRate (rate);
    tolvane::BandParams bands[tolvane::kNumBands];
    for (int b = 0; b < tolvane::kNumBands; ++b)
        bands[b] = rig.p->getBandParams (b);
    const float* in[2] = {rig.in[0].data (), rig.in[1].data ()};
    for (auto _ : state)
    {
        literal.block (in, rig.outPtrs.data (), 2, block, rate, bands, rig.p->getLevel (), false);
        benchmark::ClobberMemory ();
    }
    report (state, rig);
}

} // namespace

BENCHMARK (BM_LiteralForm)->ArgNames ({"rate", "block"})->Args ({48000, 256});
BENCHMARK (BM_Process)
    ->ArgNames ({"rate", "block"})
    ->ArgsProduct ({{44100, 48000, 96000}, {64, 256, 1024}});
BENCHMARK (BM_SilenceAfterSignal);

BENCHMARK_MAIN ();
