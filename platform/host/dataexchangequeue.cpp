/*
 * A fixed pool of blocks per queue: the audio thread claims and releases blocks, and a pumping
 * thread hands them on to the receiver. A block goes from free to locked in lockBlock. freeBlock
 * then sends it or returns it to free, and a sent block becomes free again after delivery. Sent
 * ids pass through a one-writer, one-reader ring, so delivery keeps send order. openQueue sizes
 * and zeroes one aligned allocation; pump and closeQueue drain the ring, and closeQueue removes
 * the queue after a last delivery.
 */
#include "host/dataexchangequeue.h"

#include <cstdlib>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

namespace {
// Each queue keeps these block states in an atomic array; only lockBlock moves a block from free
// to locked.
enum BlockState : int
{
    blockFree,
    blockLocked,
    blockSent,
};
} // namespace

struct DataExchangeQueue::Queue
{
    DataExchangeQueueID id = InvalidDataExchangeQueueID;
    DataExchangeUserContextID userContext = 0;
    uint32 blockSize = 0;
    uint32 numBlocks = 0;
    // Distance between block starts: blockSize rounded up to a multiple of the alignment.
    size_t stride = 0;
    void* memory = nullptr;
    std::unique_ptr<std::atomic<int>[]> states;
    // Sent block ids in the order sent: one writer (audio thread), one reader (UI thread).
    std::vector<DataExchangeBlockID> sentRing;
    std::atomic<size_t> sentHead {0};
    std::atomic<size_t> sentTail {0};
    std::vector<DataExchangeBlock> delivery;

    ~Queue () { std::free (memory); }

    DataExchangeBlock blockAt (uint32 index) const
    {
        // The block id is the index into the pool, which lets freeBlock range-check ids against
        // numBlocks.
        return {static_cast<char*> (memory) + index * stride, blockSize, index};
    }
};

DataExchangeQueue::DataExchangeQueue () = default;

DataExchangeQueue::~DataExchangeQueue () = default;

DataExchangeQueue::Queue* DataExchangeQueue::find (DataExchangeQueueID id) const
{
    for (const auto& queue : queues)
        if (queue->id == id)
            return queue.get ();
    return nullptr;
}

size_t DataExchangeQueue::openQueueCount () const { return queues.size (); }

tresult PLUGIN_API DataExchangeQueue::openQueue (IAudioProcessor* /*processor*/, uint32 blockSize, uint32 numBlocks,
                                                 uint32 alignment, DataExchangeUserContextID userContextID,
                                                 DataExchangeQueueID* outID)
{
    if (!outID)
        return kInvalidArgument;
    *outID = InvalidDataExchangeQueueID;
    // A zero alignment passes the power-of-two test, because 0 & (0 - 1) is 0, and it selects the
    // default alignment below.
    if (blockSize == 0 || numBlocks == 0 || (alignment & (alignment - 1)) != 0)
        return kInvalidArgument;
    size_t align = alignment == 0 ? alignof (std::max_align_t) : alignment;
    align = align < sizeof (void*) ? sizeof (void*) : align;

    auto queue = std::make_unique<Queue> ();
    // For example, blockSize 100 with alignment 64 gives stride 128, and 4 blocks need 512 bytes.
    // The total is always a multiple of the alignment, as aligned_alloc requires.
    queue->stride = (static_cast<size_t> (blockSize) + align - 1) / align * align;
    size_t total = queue->stride * numBlocks;
    queue->memory = std::aligned_alloc (align, total);
    if (!queue->memory)
        return kOutOfMemory;
    std::memset (queue->memory, 0, total);
    queue->id = nextQueueID++;
    queue->userContext = userContextID;
    queue->blockSize = blockSize;
    queue->numBlocks = numBlocks;
    queue->states.reset (new std::atomic<int>[numBlocks]);
    for (uint32 i = 0; i < numBlocks; ++i)
        queue->states[i].store (blockFree);
    // The ring has one slot more than there are blocks, so head equal to tail means empty. At most
    // numBlocks ids can wait at once, because each needs its own locked block, so the ring never
    // fills up.
    queue->sentRing.resize (numBlocks + 1);
    queue->delivery.reserve (numBlocks);

    *outID = queue->id;
    lastSize = blockSize;
    lastCount = numBlocks;
    queues.push_back (std::move (queue));
    if (receiver)
    {
        // This host always delivers on the thread that pumps it, whatever the receiver asks.
        TBool background = false;
        receiver->queueOpened (userContextID, blockSize, background);
    }
    return kResultOk;
}

tresult PLUGIN_API DataExchangeQueue::closeQueue (DataExchangeQueueID queueID)
{
    for (auto it = queues.begin (); it != queues.end (); ++it)
    {
        if ((*it)->id != queueID)
            continue;
        // Blocks still waiting are delivered while the receiver still knows the queue, before
        // queueClosed is sent.
        deliver (**it);
        DataExchangeUserContextID context = (*it)->userContext;
        queues.erase (it);
        if (receiver)
            receiver->queueClosed (context);
        return kResultOk;
    }
    return kInvalidArgument;
}

tresult PLUGIN_API DataExchangeQueue::lockBlock (DataExchangeQueueID queueId, DataExchangeBlock* block)
{
    if (!block)
        return kInvalidArgument;
    *block = {nullptr, 0, InvalidDataExchangeBlockID};
    Queue* queue = find (queueId);
    if (!queue)
        return kInvalidArgument;
    for (uint32 i = 0; i < queue->numBlocks; ++i)
    {
        int expected = blockFree;
        // Scanning from index 0 hands out the lowest free block, and the compare-exchange stops
        // two lockers from taking the same block.
        if (queue->states[i].compare_exchange_strong (expected, blockLocked))
        {
            *block = queue->blockAt (i);
            return kResultOk;
        }
    }
    ++lockRefusals;
    return kOutOfMemory;
}

tresult PLUGIN_API DataExchangeQueue::freeBlock (DataExchangeQueueID queueId, DataExchangeBlockID blockID,
                                                 TBool sendToController)
{
    Queue* queue = find (queueId);
    // Only a locked block can be freed, so a duplicate free or a never-locked id is refused.
    if (!queue || blockID >= queue->numBlocks || queue->states[blockID].load () != blockLocked)
        return kInvalidArgument;
    if (!sendToController)
    {
        queue->states[blockID].store (blockFree);
        ++discarded;
        return kResultOk;
    }
    // The state changes before the id is published. The release store on sentHead makes the slot
    // write visible to the pumping thread's acquire load.
    queue->states[blockID].store (blockSent);
    size_t head = queue->sentHead.load (std::memory_order_relaxed);
    queue->sentRing[head] = blockID;
    queue->sentHead.store ((head + 1) % queue->sentRing.size (), std::memory_order_release);
    return kResultOk;
}

int DataExchangeQueue::deliver (Queue& queue)
{
    queue.delivery.clear ();
    size_t tail = queue.sentTail.load (std::memory_order_relaxed);
    size_t head = queue.sentHead.load (std::memory_order_acquire);
    while (tail != head)
    {
        queue.delivery.push_back (queue.blockAt (queue.sentRing[tail]));
        tail = (tail + 1) % queue.sentRing.size ();
    }
    if (queue.delivery.empty ())
        return 0;
    // Without a receiver, the blocks are still freed and counted as delivered.
    if (receiver)
        receiver->onDataExchangeBlocksReceived (queue.userContext, static_cast<uint32> (queue.delivery.size ()),
                                                queue.delivery.data (), false);
    // Blocks become free only after the receiver returns, so the processor cannot lock and
    // overwrite them while they are being read.
    for (const auto& block : queue.delivery)
        queue.states[block.blockID].store (blockFree);
    // The tail advances last, which releases the ring slots back to the writer.
    queue.sentTail.store (tail, std::memory_order_release);
    int count = static_cast<int> (queue.delivery.size ());
    delivered += count;
    return count;
}

int DataExchangeQueue::pump ()
{
    int count = 0;
    for (auto& queue : queues)
        count += deliver (*queue);
    return count;
}

tresult PLUGIN_API DataExchangeQueue::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IDataExchangeHandler> (iid, IDataExchangeHandler_iid, this, obj) ||
        answerInterface<IDataExchangeHandler> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

} // namespace vmeqhost
