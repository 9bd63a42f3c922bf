#pragma once
// Audio of one bus pair for ProcessData, in the sample type of the block (float: kSample32,
// double: kSample64): one input and one output bus of the same channel count, separate or in
// place (the output channel pointers are the input's), with silence flags per bus.

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace vmeqhost {

template <typename Sample>
class AudioBuffers
{
    static_assert (std::is_same_v<Sample, float> || std::is_same_v<Sample, double>, "VST3 has 32- and 64-bit samples");

public:
    static constexpr Steinberg::int32 symbolicSampleSize =
        std::is_same_v<Sample, float> ? Steinberg::Vst::kSample32 : Steinberg::Vst::kSample64;

    /// [main thread] channels per bus (1 or 2 for this plug-in, any count here), room for maxSamples.
    AudioBuffers (Steinberg::int32 channels, Steinberg::int32 maxSamples, bool inPlace = false)
        : channels (std::max (0, channels)), capacity (std::max (0, maxSamples)), inPlace (inPlace),
          inputData (static_cast<size_t> (this->channels), std::vector<Sample> (static_cast<size_t> (capacity))),
          outputData (inPlace ? 0 : static_cast<size_t> (this->channels), std::vector<Sample> (static_cast<size_t> (capacity)))
    {
        for (auto& channel : inputData)
            inputPointers.push_back (channel.data ());
        for (auto& channel : outputData)
            outputPointers.push_back (channel.data ());
        if (inPlace)
            outputPointers = inputPointers;
        bind (inputBus, inputPointers);
        bind (outputBus, outputPointers);
    }

    AudioBuffers (const AudioBuffers&) = delete;
    AudioBuffers& operator= (const AudioBuffers&) = delete;

    Steinberg::int32 channelCount () const { return channels; }
    Steinberg::int32 maxSamples () const { return capacity; }
    bool isInPlace () const { return inPlace; }

    Sample* input (Steinberg::int32 channel) { return inputPointers[static_cast<size_t> (channel)]; }
    Sample* output (Steinberg::int32 channel) { return outputPointers[static_cast<size_t> (channel)]; }

    /// Silence flags of the input bus, one bit per channel. [main thread]
    void setInputSilenceFlags (Steinberg::uint64 flags) { inputBus.silenceFlags = flags; }
    /// Output flags as the plug-in left them after process. [main thread]
    Steinberg::uint64 outputSilenceFlags () const { return outputBus.silenceFlags; }

    /// Fills every input channel with value and every output channel with a marker, so that a
    /// sample the plug-in did not write shows. [main thread]
    void fill (Sample inputValue, Sample outputMarker = Sample (0))
    {
        for (auto* channel : inputPointers)
            std::fill (channel, channel + capacity, inputValue);
        if (!inPlace)
            for (auto* channel : outputPointers)
                std::fill (channel, channel + capacity, outputMarker);
    }

    /// Points data at this block's buses for numSamples samples (cut to the capacity) and sets its
    /// sample size; parameter changes, events and context are left as they were. [audio thread]
    void prepare (Steinberg::Vst::ProcessData& data, Steinberg::int32 numSamples)
    {
        data.symbolicSampleSize = symbolicSampleSize;
        data.numSamples = std::clamp (numSamples, 0, capacity);
        data.numInputs = 1;
        data.numOutputs = 1;
        outputBus.silenceFlags = 0;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
    }

    Steinberg::Vst::AudioBusBuffers& inputBuses () { return inputBus; }
    Steinberg::Vst::AudioBusBuffers& outputBuses () { return outputBus; }

private:
    static void bind (Steinberg::Vst::AudioBusBuffers& bus, std::vector<Sample*>& pointers)
    {
        bus.numChannels = static_cast<Steinberg::int32> (pointers.size ());
        bus.silenceFlags = 0;
        if constexpr (std::is_same_v<Sample, float>)
            bus.channelBuffers32 = pointers.empty () ? nullptr : pointers.data ();
        else
            bus.channelBuffers64 = pointers.empty () ? nullptr : pointers.data ();
    }

    Steinberg::int32 channels;
    Steinberg::int32 capacity;
    bool inPlace;
    std::vector<std::vector<Sample>> inputData;
    std::vector<std::vector<Sample>> outputData;
    std::vector<Sample*> inputPointers;
    std::vector<Sample*> outputPointers;
    Steinberg::Vst::AudioBusBuffers inputBus;
    Steinberg::Vst::AudioBusBuffers outputBus;
};

} // namespace vmeqhost
