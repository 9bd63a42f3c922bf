/*
 * Builds and manages the message transport's block memory: create checks the configuration, rounds
 * the alignment to a power of two and the block size up to a multiple of it, and allocates one
 * aligned buffer for all blocks. The constructor puts every index on the free queue. take and
 * discard, used by the audio side, keep discarded blocks on an audio-only stack that is tried
 * before the free queue, and send tags a block with its session before queueing it for the timer.
 */
#include "public.sdk/source/vst/utility/dataexchangeblockpool.h"

#include <cstddef>
#include <new>

namespace Steinberg {
namespace Vst {

namespace {

constexpr uint32 kMaxAlignment = 64 * 1024;
constexpr uint32 kMaxBlocks = 65536;
constexpr uint64 kMaxBytes = uint64 (1) << 30;

// Smallest power of two not below the request; 0 means alignof(std::max_align_t). 48 gives 64, 32
// gives 32; a request above 64 KiB gives 128 KiB, which create rejects.
uint32 effectiveAlignment (uint32 requested)
{
    uint32 alignment = requested == 0 ? uint32 (alignof (std::max_align_t)) : requested;
    uint32 power = 1;
    while (power < alignment && power <= kMaxAlignment)
        power <<= 1;
    return power;
}

} // namespace

std::unique_ptr<DataExchangeBlockPool>
DataExchangeBlockPool::create (const DataExchangeHandler::Config& config)
{
    if (config.blockSize == 0 || config.numBlocks == 0 || config.numBlocks > kMaxBlocks)
        return nullptr;
    const uint32 alignment = effectiveAlignment (config.alignment);
    if (alignment > kMaxAlignment)
        return nullptr;
    // Rounds each block up to whole alignment units so every block starts aligned: blockSize 100
    // with alignment 32 gives a stride of 128.
    const uint64 stride = (uint64 (config.blockSize) + alignment - 1) / alignment * alignment;
    // uint64 arithmetic keeps the product from overflowing before the 1 GiB check.
    if (stride * config.numBlocks > kMaxBytes)
        return nullptr;
    // The nothrow aligned form yields null instead of throwing when memory is short.
    auto* memory = static_cast<uint8*> (::operator new (size_t (stride * config.numBlocks),
                                                        std::align_val_t (alignment), std::nothrow));
    if (!memory)
        return nullptr;
    return std::unique_ptr<DataExchangeBlockPool> (
        new DataExchangeBlockPool (config, alignment, size_t (stride), memory));
}

DataExchangeBlockPool::DataExchangeBlockPool (const DataExchangeHandler::Config& config,
                                              uint32 alignment, size_t stride, uint8* memory)
: config (config)
, freeBlocks (config.numBlocks)
, toSend (config.numBlocks)
, alignment (alignment)
, stride (stride)
, memory (memory)
, sessions (new uint32[config.numBlocks] ())
, discarded (new uint32[config.numBlocks] ())
{
    // The queue holds numBlocks indices, so all these pushes succeed.
    for (uint32 i = 0; i < config.numBlocks; ++i)
        freeBlocks.push (i);
}

// The matching aligned delete must get the same alignment that allocated the buffer.
DataExchangeBlockPool::~DataExchangeBlockPool ()
{
    ::operator delete (memory, std::align_val_t (alignment));
}

bool DataExchangeBlockPool::take (uint32& index)
{
    // The last discarded block is reused first.
    if (numDiscarded > 0)
    {
        index = discarded[--numDiscarded];
        return true;
    }
    return freeBlocks.pop (index);
}

void DataExchangeBlockPool::send (uint32 index, uint32 session)
{
    // The session is stored before the push; the push's release and the timer's acquire pop make
    // it visible to sessionOf.
    sessions[index] = session;
    toSend.push (index); // cannot be full: every block is in one place only
}

} // namespace Vst
} // namespace Steinberg
