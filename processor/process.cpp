// The host's process call, the parameter intake and the display exchange with the controller.

#include "processor/vmeq_processor.h"

#include "common/paramids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolvane {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

/// One display block in flight, 16656 bytes, 32-byte aligned, user context 0, whatever the set-up.
bool configureDisplayExchange (DataExchangeHandler::Config& config, const ProcessSetup& /*setup*/)
{
    // With only one block, sendDisplayBlock can find no block available; it then skips that call's
    // frame and tries again on the next process call.
    config.blockSize = kDisplayBlockSize;
    config.numBlocks = 1;
    config.alignment = 32;
    config.userContextID = 0;
    return true;
}

// Assigned after a discard, disconnect or deactivate, so the next sendDisplayBlock asks the
// handler for a block again.
constexpr DataExchangeBlock kNoBlock {nullptr, 0, InvalidDataExchangeBlockID};

// A block counts as held only with both a valid ID and a data pointer.
bool holdsBlock (const DataExchangeBlock& block)
{
    return block.blockID != InvalidDataExchangeBlockID && block.data != nullptr;
}

// Sets one bit per channel: 2 channels give binary 11, which is 3. Counts of 64 or more return all
// bits set, because shifting a 64-bit one by 64 is undefined.
uint64 allChannelsMask (int32 channels)
{
    if (channels <= 0)
        return 0;
    if (channels >= 64)
        return ~uint64 (0);
    return (uint64 (1) << channels) - 1;
}

/// Writes zeros over output channels [first, count) that are not also the input of the same
/// channel, `bytes` per sample.
void clearOutputs (const AudioBusBuffers& in, const AudioBusBuffers& out, int first, int count,
                   int numSamples, size_t bytes, bool is32)
{
    // Views the 32- or 64-bit pointer arrays as void** so that one loop serves both sample sizes.
    void** outs = is32 ? reinterpret_cast<void**> (out.channelBuffers32)
                       : reinterpret_cast<void**> (out.channelBuffers64);
    void** ins = is32 ? reinterpret_cast<void**> (in.channelBuffers32)
                      : reinterpret_cast<void**> (in.channelBuffers64);
    if (!outs)
        return;
    for (int c = first; c < count; ++c)
    {
        // In-place channels are skipped so that zeroing never wipes an input the host shares with
        // the output; when ins[0] equals outs[0], channel 0 is left as is.
        const bool sameAsInput = ins && c < in.numChannels && ins[c] == outs[c];
        if (outs[c] && !sameAsInput)
            std::memset (outs[c], 0, bytes * static_cast<size_t> (numSamples));
    }
}

} // namespace

void VMEQ_Processor::storeParameter (Steinberg::Vst::ParamID id, double value)
{
    // Hosts send normalized values; anything else would reach a gain or an index unchecked.
    if (std::isnan (value))
        return;
    value = std::clamp (value, 0.0, 1.0);
    switch (id)
    {
        // Bypass acts as a switch: only values above 0.5 turn it on.
        case tolvane::Bypass: bypass.store (value > 0.5, std::memory_order_relaxed); return;
        case tolvane::Zoom: zoom.store (value, std::memory_order_relaxed); return;
        case tolvane::Level: level.store (value, std::memory_order_relaxed); return;
        case tolvane::Output: output.store (value, std::memory_order_relaxed); return;
        default: break;
    }
    // Band ids run field by field: with five bands, id kBandInFirst + 7 gives index 7, which is
    // field 1 (Hz) of band 2.
    if (id >= kBandInFirst && id < kNumParameters)
    {
        const uint32 index = id - kBandInFirst;
        const uint32 field = index / kNumBands; // In, Hz, Q, dB, Type, Order
        const uint32 band = index % kNumBands;
        bandParams[band][field].store (value, std::memory_order_relaxed);
    }
}

tresult PLUGIN_API VMEQ_Processor::process (ProcessData& data)
{
    if (IParameterChanges* changes = data.inputParameterChanges)
    {
        const int32 count = changes->getParameterCount ();
        for (int32 i = 0; i < count; ++i)
        {
            IParamValueQueue* queue = changes->getParameterData (i);
            if (!queue)
                continue;
            const int32 points = queue->getPointCount ();
            if (points <= 0)
                continue;
            int32 sampleOffset = 0;
            ParamValue value = 0.0;
            // Only the last point of each queue is read, so several changes within one block
            // reduce to their final value.
            if (queue->getPoint (points - 1, sampleOffset, value) != kResultOk)
                continue;
            storeParameter (queue->getParameterId (), value);
        }
    }

    // Parameters were already stored above, so they take effect even when there is no audio bus to
    // process.
    if (data.numInputs <= 0 || data.numOutputs <= 0 || !data.inputs || !data.outputs)
        return kResultOk;

    AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    const int32 inChannels = std::max (in.numChannels, int32 (0));
    // numChannels records the input count, capped to fit in uint16.
    numChannels = static_cast<uint16> (std::min (inChannels, int32 (0xFFFF)));
    // Silence flags pass straight through; only the no-set-up branch below overwrites them.
    out.silenceFlags = in.silenceFlags;

    const int numSamples = std::max (data.numSamples, int32 (0));
    const bool is32 = data.symbolicSampleSize == kSample32;
    const size_t sampleBytes = is32 ? sizeof (Sample32) : sizeof (Sample64);
    const int outChannels = std::max (out.numChannels, int32 (0));
    // Taken once per call, so the signal path and the display block use the same values.
    const BlockValues values = takeBlockValues ();

    if (!workVectorsReady ())
    {
        // No set-up yet (or terminated): nothing to run the signal path with; pass silence.
        clearOutputs (in, out, 0, outChannels, numSamples, sampleBytes, is32);
        out.silenceFlags = allChannelsMask (outChannels);
        return kResultOk;
    }

    // The signal path is skipped only when every input channel is flagged silent; for 2 inputs the
    // flags must equal 3.
    if (in.silenceFlags == allChannelsMask (inChannels))
    {
        // Every output channel: one beyond the inputs would otherwise keep whatever the host's
        // buffer held.
        clearOutputs (in, out, 0, outChannels, numSamples, sampleBytes, is32);
    }
    else
    {
        // The per-channel state exists for two channels; a host that sends more, or fewer
        // output than input channels, gets the channels that both buses have, at most two.
        int channels = std::min ({static_cast<int> (inChannels), outChannels, 2});
        // If any used channel lacks a buffer, processAudio is called with 0 channels, and
        // clearOutputs then zeros outputs from channel 0.
        bool buffersPresent = true;
        for (int c = 0; c < channels; ++c)
            if (is32 ? (!in.channelBuffers32 || !out.channelBuffers32 || !in.channelBuffers32[c] ||
                        !out.channelBuffers32[c])
                     : (!in.channelBuffers64 || !out.channelBuffers64 || !in.channelBuffers64[c] ||
                        !out.channelBuffers64[c]))
                buffersPresent = false;
        if (!buffersPresent)
            channels = 0;
        if (is32)
            processAudio (values, in.channelBuffers32, out.channelBuffers32, channels, numSamples,
                          processSetup.sampleRate);
        else
            processAudio (values, in.channelBuffers64, out.channelBuffers64, channels, numSamples,
                          processSetup.sampleRate);
        // Zeros the outputs that were not processed: with stereo in and 4 outputs, channels 2 and
        // 3 are cleared.
        clearOutputs (in, out, channels, outChannels, numSamples, sampleBytes, is32);
    }

    // Sent whether or not the input was silent, so the controller keeps getting blocks.
    sendDisplayBlock (values);
    return kResultOk;
}

void VMEQ_Processor::sendDisplayBlock (const BlockValues& values)
{
    if (!dataExchange)
        return;
    if (!holdsBlock (currentBlock))
        currentBlock = dataExchange->getCurrentOrNewBlock ();
    if (!holdsBlock (currentBlock))
        return;
    // Nothing is written into a block smaller than a DisplayBlock.
    if (currentBlock.size < kDisplayBlockSize)
    {
        // A queue whose blocks cannot hold a display block: give the block back unused.
        dataExchange->discardCurrentBlock ();
        currentBlock = kNoBlock;
        return;
    }

    auto* block = static_cast<DisplayBlock*> (currentBlock.data);
    std::memcpy (block->bands, values.bands, sizeof block->bands);
    std::memcpy (block->magnitudes, magnitudes.data (), sizeof block->magnitudes);
    const double rate = processSetup.sampleRate;
    // Rates at or above the uint32 range are saturated rather than converted out of range; 48000.0
    // gives 48000.
    block->sampleRate = rate < 4294967295.0 ? static_cast<uint32> (rate) : 4294967295u;
    block->designRate = internalRate;
    block->bypass = values.bypass ? 1 : 0;
    block->level = values.level;
    dataExchange->sendCurrentBlock ();
    // Asks for the next block right away; if none is available, the holdsBlock checks on the next
    // call deal with it.
    currentBlock = dataExchange->getCurrentOrNewBlock ();
}

tresult PLUGIN_API VMEQ_Processor::connect (IConnectionPoint* other)
{
    const tresult result = AudioEffect::connect (other);
    if (result != kResultOk)
        return result;
    // The handler is created only after the base connect succeeds, and disconnect destroys it.
    dataExchange = std::make_unique<DataExchangeHandler> (static_cast<IAudioProcessor*> (this),
                                                          configureDisplayExchange);
    dataExchange->onConnect (other, getHostContext ());
    return kResultOk;
}

tresult PLUGIN_API VMEQ_Processor::disconnect (IConnectionPoint* other)
{
    if (dataExchange)
    {
        dataExchange->onDisconnect (other);
        dataExchange.reset ();
        // The block belonged to the handler just destroyed, so it must not be used again.
        currentBlock = kNoBlock;
    }
    return AudioEffect::disconnect (other);
}

tresult PLUGIN_API VMEQ_Processor::setActive (TBool state)
{
    if (dataExchange)
    {
        // The handler is activated with the current processSetup; configureDisplayExchange ignores
        // the set-up and always asks for the same single block.
        if (state)
            dataExchange->onActivate (processSetup, false);
        else
        {
            dataExchange->onDeactivate ();
            // Forgets the block that the deactivated handler gave out.
            currentBlock = kNoBlock;
        }
    }
    return AudioEffect::setActive (state);
}

} // namespace tolvane
