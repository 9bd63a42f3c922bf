#pragma once
// The block memory of the data exchange's message transport: numBlocks aligned blocks and the
// queues that pass their indices between the audio side and the UI timer.
//
// Every block is in exactly one place: the free queue (UI -> audio), held by the audio side,
// the discarded stack (audio side only), the to-send queue (audio -> UI), or being sent by the
// UI timer.

#include "public.sdk/source/vst/utility/blockindexqueue.h"
#include "public.sdk/source/vst/utility/dataexchange.h"

#include <memory>

namespace Steinberg {
namespace Vst {

class DataExchangeBlockPool
{
public:
    /// [main thread] nullptr when the configuration is unusable: no blocks, a zero block size,
    /// an alignment above 64 KiB, more than 65536 blocks or more than 1 GiB in all, or no memory.
    static std::unique_ptr<DataExchangeBlockPool> create (const DataExchangeHandler::Config& config);
    ~DataExchangeBlockPool ();

    const DataExchangeHandler::Config config;

    void* blockData (uint32 index) const { return memory + size_t (index) * stride; }

    BlockIndexQueue freeBlocks; ///< producer: UI timer, consumer: audio side
    BlockIndexQueue toSend;     ///< producer: audio side, consumer: UI timer

    /// [audio side] A block for the next send: the last discarded one first, then a free one.
    bool take (uint32& index);
    /// [audio side] Keep an unsent block for reuse; it never passes through the timer.
    void discard (uint32 index) { discarded[numDiscarded++] = index; }

    /// [audio side] Queue a block for the timer, tagged with the queue session it belongs to.
    void send (uint32 index, uint32 session);
    /// [UI timer] Session tag of a block popped from toSend.
    uint32 sessionOf (uint32 index) const { return sessions[index]; }

private:
    DataExchangeBlockPool (const DataExchangeHandler::Config& config, uint32 alignment,
                           size_t stride, uint8* memory);

    const uint32 alignment;
    const size_t stride;
    uint8* const memory;
    std::unique_ptr<uint32[]> sessions;
    std::unique_ptr<uint32[]> discarded;
    uint32 numDiscarded = 0;
};

} // namespace Vst
} // namespace Steinberg
