/*
 * Tests DataExchangeQueue, the host side of VST 3 data exchange. A plug-in locks a block, writes
 * it and frees it with or without sending, and the host's pump hands sent blocks to the receiver.
 * RecordingReceiver logs each callback as a line of text and keeps only the first byte of each
 * block. OpenQueue opens one queue before each test, and sendBlock runs one lock, write, free
 * cycle. The tests cover delivery order, a full pool, discards, alignment, closing, bad block IDs
 * and bad open arguments.
 */
#include "host/dataexchangequeue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

/// Records what the host hands a controller; copies block contents (valid only during the call).
class RecordingReceiver : public IDataExchangeReceiver
{
public:
    void PLUGIN_API queueOpened (DataExchangeUserContextID context, uint32 blockSize, TBool& background) override
    {
        // Kept as the line "opened <context> <blockSize>", which tests compare word for word.
        events.push_back ("opened " + std::to_string (context) + " " + std::to_string (blockSize));
        // Asks for background delivery; the first test checks that the queue still delivers on the
        // pumping thread.
        background = true;
    }
    void PLUGIN_API queueClosed (DataExchangeUserContextID context) override
    {
        events.push_back ("closed " + std::to_string (context));
    }
    void PLUGIN_API onDataExchangeBlocksReceived (DataExchangeUserContextID, uint32 numBlocks, DataExchangeBlock* blocks,
                                                  TBool onBackgroundThread) override
    {
        std::string text = "blocks";
        for (uint32 i = 0; i < numBlocks; ++i)
            text += " " + std::to_string (static_cast<unsigned char*> (blocks[i].data)[0]);
        events.push_back (text);
        // Keeps the thread flag of the latest delivery.
        background = onBackgroundThread;
    }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }

    std::vector<std::string> events;
    TBool background = false;
};

struct OpenQueue : ::testing::Test
{
    void SetUp () override
    {
        queue.setReceiver (&receiver);
        // The "opened 5 100" event and the pool tests show the settings: block size 100, three
        // blocks, alignment 64 and user context 5.
        ASSERT_EQ (queue.openQueue (nullptr, 100, 3, 64, 5, &id), kResultOk);
    }
    /// Locks a block, writes its mark, frees it with send.
    tresult sendBlock (unsigned char mark, bool send = true)
    {
        DataExchangeBlock block {};
        tresult result = queue.lockBlock (id, &block);
        // A failed lock is returned as it is, so tests can see kOutOfMemory or kInvalidArgument.
        if (result != kResultOk)
            return result;
        static_cast<unsigned char*> (block.data)[0] = mark;
        // With send false the block goes back to the pool without being delivered.
        return queue.freeBlock (id, block.blockID, send);
    }
    DataExchangeQueue queue;
    RecordingReceiver receiver;
    DataExchangeQueueID id = InvalidDataExchangeQueueID;
};

} // namespace

TEST_F (OpenQueue, DeliversSentBlocksInOrderOnPump)
{
    EXPECT_EQ (receiver.events, std::vector<std::string> {"opened 5 100"});
    ASSERT_EQ (sendBlock (1), kResultOk);
    ASSERT_EQ (sendBlock (2), kResultOk);
    // Freeing with send only queues the block; the receiver is called from pump.
    EXPECT_EQ (receiver.events.size (), 1u) << "nothing arrives before the host pumps";
    // pump returns the number of blocks it delivered.
    EXPECT_EQ (queue.pump (), 2);
    EXPECT_EQ (receiver.events.back (), "blocks 1 2");
    EXPECT_FALSE (receiver.background) << "delivered on the pumping thread, whatever the receiver asked";
    // Everything was delivered by the first pump, so a second finds nothing.
    EXPECT_EQ (queue.pump (), 0);
    EXPECT_EQ (queue.blocksDelivered (), 2);
}

TEST_F (OpenQueue, FullQueueAnswersOutOfMemoryUntilPumped)
{
    // Three sends take all three blocks, since nothing has been pumped yet.
    for (unsigned char mark = 1; mark <= 3; ++mark)
        ASSERT_EQ (sendBlock (mark), kResultOk);
    DataExchangeBlock block {};
    // A fourth lock fails, clears the block to an invalid ID and null data, and counts the
    // failure.
    EXPECT_EQ (queue.lockBlock (id, &block), kOutOfMemory);
    EXPECT_EQ (block.blockID, InvalidDataExchangeBlockID);
    EXPECT_EQ (block.data, nullptr);
    EXPECT_EQ (queue.lockFailures (), 1);
    // Delivering the three blocks returns them to the pool.
    queue.pump ();
    EXPECT_EQ (sendBlock (4), kResultOk) << "pumping returned the blocks";
}

TEST_F (OpenQueue, DiscardedBlocksAreReusedAndNeverDelivered)
{
    // A discarded block goes straight back to the pool, so all three blocks can still be sent
    // afterwards.
    ASSERT_EQ (sendBlock (9, false), kResultOk);
    EXPECT_EQ (queue.pump (), 0);
    EXPECT_EQ (queue.blocksDiscarded (), 1);
    for (unsigned char mark = 1; mark <= 3; ++mark)
        EXPECT_EQ (sendBlock (mark), kResultOk);
}

TEST_F (OpenQueue, BlocksAreAlignedAndSized)
{
    std::vector<DataExchangeBlock> locked (3);
    for (auto& block : locked)
    {
        ASSERT_EQ (queue.lockBlock (id, &block), kResultOk);
        // Every block starts on a multiple of the requested 64-byte alignment.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (block.data) % 64, 0u);
        EXPECT_EQ (block.size, 100u);
        std::memset (block.data, 0xAB, block.size); // the sanitizer build checks the bounds
    }
    // Blocks locked at the same time get distinct IDs.
    EXPECT_NE (locked[0].blockID, locked[1].blockID);
    for (auto& block : locked)
        EXPECT_EQ (queue.freeBlock (id, block.blockID, false), kResultOk);
}

TEST_F (OpenQueue, CloseDeliversWhatWaitsThenTellsTheReceiver)
{
    ASSERT_EQ (sendBlock (7), kResultOk);
    DataExchangeBlock held {};
    // One block is still locked when the queue closes.
    ASSERT_EQ (queue.lockBlock (id, &held), kResultOk);
    // Closing delivers the waiting block marked 7 and then reports the close. The block still
    // locked is never delivered.
    EXPECT_EQ (queue.closeQueue (id), kResultOk);
    EXPECT_EQ (receiver.events, (std::vector<std::string> {"opened 5 100", "blocks 7", "closed 5"}));
    EXPECT_EQ (queue.openQueueCount (), 0u);
    // Once closed, the ID is no longer known, so a second close is refused.
    EXPECT_EQ (queue.closeQueue (id), kInvalidArgument);
    EXPECT_EQ (queue.lockBlock (id, &held), kInvalidArgument) << "a closed queue has no blocks";
}

TEST_F (OpenQueue, RefusesBlocksThatAreNotLocked)
{
    DataExchangeBlock block {};
    ASSERT_EQ (queue.lockBlock (id, &block), kResultOk);
    EXPECT_EQ (queue.freeBlock (id, block.blockID, true), kResultOk);
    // The same block cannot be freed twice. The unknown block ID 99 and the queue ID id + 1, which
    // was never opened, are refused too.
    EXPECT_EQ (queue.freeBlock (id, block.blockID, true), kInvalidArgument) << "freed twice";
    EXPECT_EQ (queue.freeBlock (id, 99, true), kInvalidArgument);
    EXPECT_EQ (queue.freeBlock (id + 1, 0, true), kInvalidArgument);
    EXPECT_EQ (queue.lockBlock (id, nullptr), kInvalidArgument);
    // Only the one block that was properly freed is delivered.
    EXPECT_EQ (queue.pump (), 1);
}

TEST (DataExchangeQueue, RefusesBadOpenArguments)
{
    // Each case breaks one rule of openQueue; the last one leaves out the pointer for the queue
    // ID.
    struct Case
    {
        const char* what;
        uint32 blockSize, numBlocks, alignment;
        bool withOutID;
    };
    for (const Case& c : {Case {"zero size", 0, 2, 32, true}, Case {"zero blocks", 16, 0, 32, true},
                          Case {"alignment not a power of two", 16, 2, 24, true}, Case {"no outID", 16, 2, 32, false}})
    {
        DataExchangeQueue queue;
        DataExchangeQueueID id = 0;
        EXPECT_EQ (queue.openQueue (nullptr, c.blockSize, c.numBlocks, c.alignment, 0, c.withOutID ? &id : nullptr),
                   kInvalidArgument)
            << c.what;
        if (c.withOutID)
        {
            // A failed open still writes the invalid queue ID when given a place for it.
            EXPECT_EQ (id, InvalidDataExchangeQueueID) << c.what;
        }
        EXPECT_EQ (queue.openQueueCount (), 0u) << c.what;
    }
}

TEST (DataExchangeQueue, WithoutReceiverBlocksAreDroppedButReturned)
{
    DataExchangeQueue queue;
    DataExchangeQueueID id = 0;
    // One 16-byte block with alignment 0 and no receiver set.
    ASSERT_EQ (queue.openQueue (nullptr, 16, 1, 0, 0, &id), kResultOk);
    // With a single block, each round's lock works only if the previous pump gave the block back.
    // pump counts the block as handled even though no receiver was called.
    for (int round = 0; round < 3; ++round)
    {
        DataExchangeBlock block {};
        ASSERT_EQ (queue.lockBlock (id, &block), kResultOk) << round;
        ASSERT_EQ (queue.freeBlock (id, block.blockID, true), kResultOk);
        EXPECT_EQ (queue.pump (), 1);
    }
}
