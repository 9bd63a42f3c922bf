#pragma once
// What the processor tests need of a host: parameter queues, audio blocks of either sample
// size, and a processor set up the way a host sets it up.

#include "processor/vmeq_processor.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <cstring>
#include <utility>
#include <vector>

namespace tolvane::test {

using Steinberg::int32;
using Steinberg::tresult;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

/// Stack-held interface objects: reference counting does nothing.
#define VMEQ_TEST_UNKNOWN(Interface)                                                          \
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override       \
    {                                                                                         \
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Interface::iid) ||                     \
            Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))             \
        {                                                                                     \
            *obj = static_cast<Interface*> (this);                                            \
            return Steinberg::kResultOk;                                                      \
        }                                                                                     \
        *obj = nullptr;                                                                       \
        return Steinberg::kNoInterface;                                                       \
    }                                                                                         \
    Steinberg::uint32 PLUGIN_API addRef () override { return 1; }                             \
    Steinberg::uint32 PLUGIN_API release () override { return 1; }

// One parameter's queue of (sample offset, value) points. addPoint always refuses, so only the
// processor's reads go through this object.
struct ParamQueue : Steinberg::Vst::IParamValueQueue
{
    ParamID id = 0;
    std::vector<std::pair<int32, ParamValue>> points;
    // When set, reading the final point fails. With points {{0, 0.9}}, index 0 is both the first
    // and the last point, so the only point can never be read.
    bool failLastRead = false;

    ParamID PLUGIN_API getParameterId () override { return id; }
    int32 PLUGIN_API getPointCount () override { return static_cast<int32> (points.size ()); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) override
    {
        // On an out-of-range or failing index, offset and value are left unchanged.
        if (index < 0 || index >= getPointCount () || (failLastRead && index == getPointCount () - 1))
            return Steinberg::kResultFalse;
        offset = points[static_cast<size_t> (index)].first;
        value = points[static_cast<size_t> (index)].second;
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return Steinberg::kResultFalse; }
    VMEQ_TEST_UNKNOWN (Steinberg::Vst::IParamValueQueue)
};

// The set of queues for one block, read by index.
struct ParamChanges : Steinberg::Vst::IParameterChanges
{
    std::vector<ParamQueue> queues;
    // Reports one more queue than exists. With 2 queues the count is 3, and index 2 gets nullptr
    // from getParameterData.
    bool includeMissingQueue = false;

    // Each call appends a new single-point queue, even when the id is repeated. It returns *this
    // so calls can be chained.
    ParamChanges& set (ParamID id, ParamValue value, int32 offset = 0)
    {
        ParamQueue q;
        q.id = id;
        q.points.push_back ({offset, value});
        queues.push_back (q);
        return *this;
    }

    int32 PLUGIN_API getParameterCount () override
    {
        return static_cast<int32> (queues.size ()) + (includeMissingQueue ? 1 : 0);
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        if (index < 0 || index >= static_cast<int32> (queues.size ()))
            return nullptr;
        return &queues[static_cast<size_t> (index)];
    }
    // Output changes are not supported; a caller that asks for them gets nullptr.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32&) override
    {
        return nullptr;
    }
    VMEQ_TEST_UNKNOWN (Steinberg::Vst::IParameterChanges)
};

/// One host block of either sample size: input and output channel buffers and the ProcessData
/// that points at them. Output buffers start filled with a marker so that writes show.
template <typename Sample>
struct AudioBlock
{
    // Fill value for the output buffers. A channel that still holds it was never written by the
    // processor.
    static constexpr Sample kUntouched = Sample (1234.5);

    std::vector<std::vector<Sample>> in, out;
    // The buses store the .data() of these two vectors. Adding entries after construction would
    // reallocate them and leave the buses pointing at freed memory.
    std::vector<Sample*> inPtrs, outPtrs;
    Steinberg::Vst::AudioBusBuffers inBus {}, outBus {};
    // Holds the addresses of inBus and outBus in this same object, so a copy of an AudioBlock
    // would still point at the original's buses.
    Steinberg::Vst::ProcessData data {};

    // With inPlace set, the output pointers alias the input vectors. The out vectors then stay
    // untouched, and result reads the input storage.
    AudioBlock (int channels, int samples, bool inPlace = false)
        : in (static_cast<size_t> (channels), std::vector<Sample> (static_cast<size_t> (samples))),
          out (static_cast<size_t> (channels),
               std::vector<Sample> (static_cast<size_t> (samples), kUntouched))
    {
        for (int c = 0; c < channels; ++c)
        {
            inPtrs.push_back (in[static_cast<size_t> (c)].data ());
            outPtrs.push_back (inPlace ? in[static_cast<size_t> (c)].data ()
                                       : out[static_cast<size_t> (c)].data ());
        }
        inBus.numChannels = channels;
        outBus.numChannels = channels;
        setPointers (inBus, inPtrs.data ());
        setPointers (outBus, outPtrs.data ());
        data.processMode = Steinberg::Vst::kRealtime;
        // Chosen from the template type, so a float block always announces 32-bit samples, even
        // after a 64-bit setupProcessing.
        data.symbolicSampleSize = sizeof (Sample) == 4 ? Steinberg::Vst::kSample32
                                                       : Steinberg::Vst::kSample64;
        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }

    // Picked at compile time; the bus field for the other sample size keeps its zero
    // initialisation.
    static void setPointers (Steinberg::Vst::AudioBusBuffers& bus, Sample** ptrs)
    {
        if constexpr (sizeof (Sample) == 4)
            bus.channelBuffers32 = ptrs;
        else
            bus.channelBuffers64 = ptrs;
    }

    /// Copies `values` into channel c's input buffer (the buffer stays where the block points).
    template <typename Value>
    void setInput (int c, const std::vector<Value>& values)
    {
        auto& ch = in[static_cast<size_t> (c)];
        // Copies only up to the shorter of the two lengths. Values with 5000 entries copied into a
        // 64-sample channel write 64 samples; any leftover samples keep their earlier contents.
        for (size_t i = 0; i < ch.size () && i < values.size (); ++i)
            ch[i] = static_cast<Sample> (values[i]);
    }

    /// The output as the processor left it (for in-place blocks that is the input buffer).
    const Sample* result (int c) const { return outPtrs[static_cast<size_t> (c)]; }
};

/// Owns a processor through its reference count.
struct ProcessorRef
{
    // The processor is created with the owner. Copying is deleted so that release runs exactly
    // once, in the destructor.
    VMEQ_Processor* p = new VMEQ_Processor ();
    ProcessorRef () = default;
    ProcessorRef (const ProcessorRef&) = delete;
    ProcessorRef& operator= (const ProcessorRef&) = delete;
    ~ProcessorRef () { p->release (); }
    VMEQ_Processor* operator-> () const { return p; }
    VMEQ_Processor& operator* () const { return *p; }
};

// Builds a realtime setup; a maxBlock of 0 or 16 is passed through unchanged.
inline Steinberg::Vst::ProcessSetup makeSetup (double rate, int32 maxBlock, int32 sampleSize)
{
    Steinberg::Vst::ProcessSetup setup {};
    setup.processMode = Steinberg::Vst::kRealtime;
    setup.symbolicSampleSize = sampleSize;
    setup.maxSamplesPerBlock = maxBlock;
    setup.sampleRate = rate;
    return setup;
}

/// initialize, bus arrangement for 1 or 2 channels, setupProcessing, setActive(true).
inline void prepare (VMEQ_Processor& p, double rate, int channels, int32 maxBlock,
                     int32 sampleSize, Steinberg::FUnknown* context = nullptr)
{
    // Return values are ignored. Any channel count other than 1 gets a stereo arrangement, for
    // both the input and the output bus.
    p.initialize (context);
    Steinberg::Vst::SpeakerArrangement arr = channels == 1 ? Steinberg::Vst::SpeakerArr::kMono
                                                           : Steinberg::Vst::SpeakerArr::kStereo;
    p.setBusArrangements (&arr, 1, &arr, 1);
    auto setup = makeSetup (rate, maxBlock, sampleSize);
    p.setupProcessing (setup);
    p.setActive (true);
}

// The same mapping from sizeof to symbolic size that AudioBlock uses, made available to tests at
// compile time.
template <typename Sample>
inline constexpr int32 sampleSizeOf = sizeof (Sample) == 4 ? Steinberg::Vst::kSample32
                                                           : Steinberg::Vst::kSample64;

} // namespace tolvane::test
