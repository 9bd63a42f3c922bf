#pragma once
// The host's data-exchange queue (IDataExchangeHandler): the processor locks and frees blocks
// inside process; the host delivers the sent blocks to the controller's IDataExchangeReceiver
// when a test or tool pumps it on the UI thread. Lock and free allocate nothing and take no lock.

#include "host/hostowned.h"

#include "pluginterfaces/vst/ivstdataexchange.h"

#include <atomic>
#include <memory>
#include <vector>

namespace vmeqhost {

class DataExchangeQueue : public Steinberg::Vst::IDataExchangeHandler
{
public:
    DataExchangeQueue ();
    virtual ~DataExchangeQueue ();

    DataExchangeQueue (const DataExchangeQueue&) = delete;
    DataExchangeQueue& operator= (const DataExchangeQueue&) = delete;

    /// [main thread] The controller's receiver that gets queueOpened, queueClosed and the blocks;
    /// nullptr: sent blocks are counted and dropped. Not owned (the host holds the controller).
    void setReceiver (Steinberg::Vst::IDataExchangeReceiver* receiver) { this->receiver = receiver; }

    /// [UI thread] Hands every sent block of every open queue to the receiver, in the order sent,
    /// in one onDataExchangeBlocksReceived call per queue, then returns the blocks to the queue.
    /// Returns the number of blocks delivered.
    int pump ();

    /// Open queues. [main thread]
    size_t openQueueCount () const;
    /// Blocks handed to the receiver (or dropped without one) since construction.
    long blocksDelivered () const { return delivered; }
    /// Blocks freed with sendToController false.
    long blocksDiscarded () const { return discarded.load (); }
    /// lockBlock calls answered kOutOfMemory because every block was locked or waiting.
    long lockFailures () const { return lockRefusals.load (); }
    /// Block size and count of the most recent openQueue, 0 before any.
    Steinberg::uint32 lastBlockSize () const { return lastSize; }
    Steinberg::uint32 lastBlockCount () const { return lastCount; }

    //--- IDataExchangeHandler
    /// [main thread] kInvalidArgument for a null outID, a zero size or count, or an alignment that
    /// is not a power of two (0 means the platform default).
    Steinberg::tresult PLUGIN_API openQueue (Steinberg::Vst::IAudioProcessor* processor, Steinberg::uint32 blockSize,
                                             Steinberg::uint32 numBlocks, Steinberg::uint32 alignment,
                                             Steinberg::Vst::DataExchangeUserContextID userContextID,
                                             Steinberg::Vst::DataExchangeQueueID* outID) override;
    /// [main thread] Delivers blocks still waiting, then tells the receiver; kInvalidArgument for
    /// an unknown queue.
    Steinberg::tresult PLUGIN_API closeQueue (Steinberg::Vst::DataExchangeQueueID queueID) override;
    /// [audio thread] kOutOfMemory when no block is free.
    Steinberg::tresult PLUGIN_API lockBlock (Steinberg::Vst::DataExchangeQueueID queueId,
                                             Steinberg::Vst::DataExchangeBlock* block) override;
    /// [audio thread] kInvalidArgument for a block that is not locked.
    Steinberg::tresult PLUGIN_API freeBlock (Steinberg::Vst::DataExchangeQueueID queueId,
                                             Steinberg::Vst::DataExchangeBlockID blockID,
                                             Steinberg::TBool sendToController) override;

    //--- FUnknown
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

    int outstandingReferences () const { return references.outstanding (); }

private:
    struct Queue;
    Queue* find (Steinberg::Vst::DataExchangeQueueID id) const;
    int deliver (Queue& queue);

    Steinberg::Vst::IDataExchangeReceiver* receiver = nullptr;
    std::vector<std::unique_ptr<Queue>> queues;
    Steinberg::Vst::DataExchangeQueueID nextQueueID = 1;
    long delivered = 0;
    std::atomic<long> discarded {0};
    std::atomic<long> lockRefusals {0};
    Steinberg::uint32 lastSize = 0;
    Steinberg::uint32 lastCount = 0;
    HostOwnedCount references;
};

} // namespace vmeqhost
