// DataExchangeHandler on its message transport: the host context has no queue, blocks travel
// as messages sent by a timer on the module's run loop.

#include "alloccounter.h"
#include "fakes.h"

#include "base/source/modulerunloop.h"
#include "public.sdk/source/vst/utility/dataexchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace vst3test {
namespace {

using Vst::DataExchangeHandler;
using Vst::InvalidDataExchangeBlockID;

// Fixture for a handler whose host context offers no data-exchange queue, so blocks go out as
// messages to the recorded peer. The handler's config callback copies `config` and returns
// `acceptConfig` on each activation, so a test changes either before `onActivate` to choose what
// the handler negotiates.
class MessageExchange : public ::testing::Test
{
protected:
    // Disconnects before detaching the run loop, while the handler's timer can still be
    // unregistered from `runLoop`. Calling `onDisconnect` on a handler that never connected is
    // harmless, as SendAndDiscardWithoutABlockAreHarmless shows.
    ~MessageExchange () override
    {
        handler.onDisconnect (peer);
        if (runLoopAttached)
            Linux::ModuleRunLoop::instance ().editorDetached (&runLoop);
    }

    void attachRunLoop ()
    {
        // Gives `runLoop` to the module-wide run loop holder, as an opening editor would. Tests
        // that skip this model a plugin with no editor, where the handler's timer stays dormant.
        Linux::ModuleRunLoop::instance ().editorAttached (&runLoop);
        runLoopAttached = true;
    }

    void connectAndActivate ()
    {
        // The order matters: activation runs the config callback and opens the queue, and it needs
        // the peer and host from `onConnect` to do so.
        handler.onConnect (peer, host);
        handler.onActivate (setup);
    }

    /// Fill a block with one byte value and send it; false when no block was free.
    bool sendFilled (uint8 value)
    {
        // Returns the block already held if there is one, so a fill that follows a bare
        // `getCurrentOrNewBlock` writes into that same block.
        auto block = handler.getCurrentOrNewBlock ();
        if (block.blockID == InvalidDataExchangeBlockID)
            return false;
        // Fills the whole block so the peer's copy can be compared byte for byte.
        std::memset (block.data, value, block.size);
        return handler.sendCurrentBlock ();
    }

    using Ids = std::vector<std::string>;

    PumpedRunLoop runLoop;
    bool runLoopAttached = false;
    IPtr<FakeHostContext> host = owned (new FakeHostContext ());
    IPtr<RecordingPeer> peer = owned (new RecordingPeer ());
    // Block size 64, two blocks, and user context 5, which comes back as UserContextID in each
    // message. The third value is the alignment field that the alignment tests vary.
    DataExchangeHandler::Config config {64, 2, 32, 5};
    bool acceptConfig = true;
    Vst::ProcessSetup setup {Vst::kRealtime, Vst::kSample32, 512, 48000.0};
    DataExchangeHandler handler {nullptr, [this] (DataExchangeHandler::Config& c, const Vst::ProcessSetup&) {
                                     c = config;
                                     return acceptConfig;
                                 }};
};

// `sendCurrentBlock` only queues the block. Nothing reaches the peer until `pump` fires the timer,
// and the queue announcement goes out before the first block.
TEST_F (MessageExchange, MessagesComeFromTheTimerNotFromTheCaller)
{
    attachRunLoop ();
    connectAndActivate ();
    ASSERT_TRUE (sendFilled (0xAB));
    EXPECT_TRUE (peer->messages.empty ());

    runLoop.pump ();
    ASSERT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchange"}));
    const auto& opened = peer->messages[0];
    EXPECT_EQ (opened.ints.at ("UserContextID"), 5);
    EXPECT_EQ (opened.ints.at ("BlockSize"), 64);
    const auto& block = peer->messages[1];
    EXPECT_EQ (block.ints.at ("UserContextID"), 5);
    ASSERT_TRUE (block.hasData);
    EXPECT_EQ (block.data, std::vector<uint8> (64, 0xAB));
    // Exactly one timer is registered, with an interval of 1 millisecond (registerTimer takes
    // milliseconds).
    ASSERT_EQ (runLoop.timers.size (), 1u);
    EXPECT_EQ (runLoop.timers[0].interval, 1u);
}

// With `numBlocks` 1, a sent block stays taken until the timer has delivered it, so the second
// request fails before `pump` and succeeds after.
TEST_F (MessageExchange, ASentBlockIsFreeAgainOnlyAfterDelivery)
{
    config.numBlocks = 1;
    attachRunLoop ();
    connectAndActivate ();
    ASSERT_TRUE (sendFilled (1));
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    runLoop.pump ();
    EXPECT_NE (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
}

TEST_F (MessageExchange, HeldBlockIsReturnedAgainUntilSent)
{
    connectAndActivate ();
    auto first = handler.getCurrentOrNewBlock ();
    EXPECT_EQ (handler.getCurrentOrNewBlock (), first);
    EXPECT_TRUE (handler.sendCurrentBlock ());
    EXPECT_NE (handler.getCurrentOrNewBlock (), first);
}

// With one block and no run loop, the first block waits in the queue. The second request finds no
// free block, so its data never goes out.
TEST_F (MessageExchange, WithoutRunLoopBlocksWaitAndNothingIsSent)
{
    config.numBlocks = 1;
    connectAndActivate ();
    ASSERT_TRUE (sendFilled (7));
    EXPECT_FALSE (sendFilled (8)); // queue full: the block is lost, nothing else
    EXPECT_TRUE (peer->messages.empty ());

    attachRunLoop (); // an editor opens: the dormant timer starts
    ASSERT_EQ (runLoop.timers.size (), 1u);
    runLoop.pump ();
    ASSERT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchange"}));
    EXPECT_EQ (peer->messages[1].data[0], 7);
}

// `onDeactivate` refuses new blocks at once, but the closing message, which carries the same
// UserContextID 5, waits for the next tick.
TEST_F (MessageExchange, DeactivationClosesOnTheTimer)
{
    attachRunLoop ();
    connectAndActivate ();
    runLoop.pump ();
    handler.onDeactivate ();
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    EXPECT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened"}));
    runLoop.pump ();
    ASSERT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchangeQueueClosed"}));
    EXPECT_EQ (peer->messages[1].ints.at ("UserContextID"), 5);
}

TEST_F (MessageExchange, QuickReactivationKeepsMessageOrder)
{
    // Ardour after an export: setActive(0), setActive(1) back to back, no timer tick between.
    attachRunLoop ();
    // No tick falls between deactivation and reactivation, so everything is delivered by one pump.
    // The first queue's block and its close must come out before the second queue's announcement.
    connectAndActivate ();
    ASSERT_TRUE (sendFilled (1));
    handler.onDeactivate ();
    handler.onActivate (setup);
    ASSERT_TRUE (sendFilled (2));
    runLoop.pump ();
    EXPECT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchange", "DataExchangeQueueClosed",
                                   "DataExchangeQueueOpened", "DataExchange"}));
    EXPECT_EQ (peer->messages[1].data[0], 1);
    EXPECT_EQ (peer->messages[4].data[0], 2);
}

// The first activation, deactivation and pump happen outside the scope, so any one-time
// allocations are already done. Everything inside the scope must allocate nothing.
TEST_F (MessageExchange, ReactivationAndTheAudioPathAllocateNothing)
{
    attachRunLoop ();
    connectAndActivate ();
    handler.onDeactivate ();
    runLoop.pump ();

    AllocationScope scope;
    handler.onActivate (setup);
    // With two blocks and no pump, only the first two passes get a block; the last two get the
    // invalid id and skip the send.
    for (int i = 0; i < 4; ++i)
    {
        auto block = handler.getCurrentOrNewBlock ();
        if (block.blockID != InvalidDataExchangeBlockID)
            handler.sendCurrentBlock ();
    }
    handler.getCurrentOrNewBlock ();
    handler.discardCurrentBlock ();
    handler.getCurrentOrNewBlock ();
    handler.onDeactivate ();
    handler.onActivate (setup);
    EXPECT_EQ (scope.count (), 0u);
}

// A discarded block goes back to the pool: the next request returns the same block, and the pump
// sends only the announcement.
TEST_F (MessageExchange, DiscardedBlockIsReusedAndNeverSent)
{
    attachRunLoop ();
    connectAndActivate ();
    auto block = handler.getCurrentOrNewBlock ();
    EXPECT_TRUE (handler.discardCurrentBlock ());
    EXPECT_EQ (handler.getCurrentOrNewBlock (), block);
    runLoop.pump ();
    EXPECT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened"}));
}

// With a single block, a block still held at deactivation must be reclaimed, or the reactivated
// queue would have no block to give.
TEST_F (MessageExchange, BlockHeldAtDeactivationIsNotSentAndNotLost)
{
    config.numBlocks = 1;
    attachRunLoop ();
    connectAndActivate ();
    handler.getCurrentOrNewBlock ();
    handler.onDeactivate ();
    handler.onActivate (setup);
    EXPECT_NE (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
}

// While disabled, the handler returns the invalid id with null data. Enabling it again brings
// blocks back without reactivating.
TEST_F (MessageExchange, DisabledHandlerGivesNoBlock)
{
    connectAndActivate ();
    handler.enable (false);
    EXPECT_FALSE (handler.isEnabled ());
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    EXPECT_EQ (handler.getCurrentOrNewBlock ().data, nullptr);
    handler.enable (true);
    EXPECT_NE (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
}

// Sending or discarding with no held block, deactivating an inactive handler and disconnecting a
// null peer are all expected to succeed quietly. The handler must still connect normally
// afterwards.
TEST_F (MessageExchange, SendAndDiscardWithoutABlockAreHarmless)
{
    EXPECT_TRUE (handler.sendCurrentBlock ());
    EXPECT_TRUE (handler.discardCurrentBlock ());
    handler.onDeactivate ();
    handler.onDisconnect (nullptr);
    connectAndActivate ();
    EXPECT_TRUE (handler.sendCurrentBlock ());
}

// After the announcement has been delivered, disconnecting sends the close at once, without a
// pump, and unregisters the timer.
TEST_F (MessageExchange, DisconnectClosesAnAnnouncedQueueAndStopsTheTimer)
{
    attachRunLoop ();
    connectAndActivate ();
    runLoop.pump ();
    handler.onDisconnect (peer);
    EXPECT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchangeQueueClosed"}));
    EXPECT_TRUE (runLoop.timers.empty ());
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
}

// A second handler shares the fixture's peer and run loop. The fixture's own handler is never
// connected here, so the only timer is the second handler's.
TEST_F (MessageExchange, DestructionWithoutDisconnectStopsTheTimerAndSendsNothing)
{
    attachRunLoop ();
    auto other = std::make_unique<DataExchangeHandler> (
        nullptr, [this] (DataExchangeHandler::Config& c, const Vst::ProcessSetup&) {
            c = config;
            return true;
        });
    other->onConnect (peer, host);
    other->onActivate (setup);
    runLoop.pump ();
    const auto sentBefore = peer->messages.size ();
    // Destroying the handler while it is still connected must unregister its timer and add no
    // message to the peer.
    other.reset ();
    EXPECT_EQ (peer->messages.size (), sentBefore);
    EXPECT_TRUE (runLoop.timers.empty ());
}

// `queries` counts `queryInterface` calls on PumpedRunLoop. Zero means the handler uses the run
// loop pointer as given and never asks it for interfaces.
TEST_F (MessageExchange, RunLoopIsNeverQueriedAgain)
{
    attachRunLoop ();
    connectAndActivate ();
    sendFilled (3);
    runLoop.pump ();
    handler.onDisconnect (peer);
    EXPECT_EQ (runLoop.queries, 0);
}

// One setup under which activation must open no queue: whether the peer and host application are
// passed, what the callback returns, and the config it writes.
struct RefusedSetup
{
    const char* what;
    bool withPeer;
    bool withHostApplication;
    bool accept;
    DataExchangeHandler::Config config;
};

class MessageExchangeRefusal : public MessageExchange, public ::testing::WithParamInterface<RefusedSetup>
{
};

// In each refused setup there is no block, `sendCurrentBlock` still reports true, and the pump
// delivers nothing, not even an announcement.
TEST_P (MessageExchangeRefusal, OpensNoQueue)
{
    const auto& c = GetParam ();
    config = c.config;
    acceptConfig = c.accept;
    attachRunLoop ();
    handler.onConnect (c.withPeer ? peer.get () : nullptr, c.withHostApplication ? host.get () : nullptr);
    handler.onActivate (setup);
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    EXPECT_TRUE (handler.sendCurrentBlock ());
    runLoop.pump ();
    EXPECT_TRUE (peer->messages.empty ());
}

// Each config case breaks one rule: zero size, zero blocks, a block count of 1u << 20, a block
// size whose product with 2 exceeds 32 bits, or an alignment of 0x80000001u.
INSTANTIATE_TEST_SUITE_P (
    Cases, MessageExchangeRefusal,
    ::testing::Values (RefusedSetup {"no peer", false, true, true, {64, 2, 32, 0}},
                       RefusedSetup {"no host application", true, false, true, {64, 2, 32, 0}},
                       RefusedSetup {"callback says no", true, true, false, {64, 2, 32, 0}},
                       RefusedSetup {"zero block size", true, true, true, {0, 2, 32, 0}},
                       RefusedSetup {"zero blocks", true, true, true, {64, 0, 32, 0}},
                       RefusedSetup {"too many blocks", true, true, true, {64, 1u << 20, 32, 0}},
                       RefusedSetup {"too many bytes", true, true, true, {0xFFFFFFFFu, 2, 32, 0}},
                       RefusedSetup {"absurd alignment", true, true, true, {64, 2, 0x80000001u, 0}}),
    [] (const auto& info) {
        // gtest test names allow only letters, digits and underscores, so "no peer" becomes
        // "no_peer".
        std::string name = info.param.what;
        for (auto& ch : name)
            if (!isalnum (static_cast<unsigned char> (ch)))
                ch = '_';
        return name;
    });

// Each parameter pairs the alignment requested in the config with the divisor the data address
// must meet. 0 expects max_align_t, and 100 expects 128.
class MessageExchangeAlignment : public MessageExchange, public ::testing::WithParamInterface<std::pair<uint32, uint32>>
{
};

TEST_P (MessageExchangeAlignment, EveryBlockIsAligned)
{
    // A block size of 100 is not a multiple of the larger alignments, so each block's start has to
    // be padded, not just placed at 100-byte steps.
    config = {100, 3, GetParam ().first, 0};
    connectAndActivate ();
    for (int i = 0; i < 3; ++i)
    {
        auto block = handler.getCurrentOrNewBlock ();
        ASSERT_NE (block.blockID, InvalidDataExchangeBlockID);
        EXPECT_EQ (reinterpret_cast<uintptr_t> (block.data) % GetParam ().second, 0u);
        EXPECT_EQ (block.size, 100u);
        std::memset (block.data, 0xFF, block.size); // the sanitizer build checks the bounds
        handler.sendCurrentBlock ();
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, MessageExchangeAlignment,
                          ::testing::Values (std::make_pair (0u, uint32 (alignof (std::max_align_t))),
                                             std::make_pair (1u, 1u), std::make_pair (32u, 32u),
                                             std::make_pair (100u, 128u), std::make_pair (4096u, 4096u)));

// A second `onActivate` with a changed block size and no deactivation between must close the old
// queue and open a new one. The new queue announces 32 and sends 32-byte blocks.
TEST_F (MessageExchange, ChangedConfigurationReopensWithTheNewSize)
{
    attachRunLoop ();
    connectAndActivate ();
    runLoop.pump ();
    config.blockSize = 32;
    handler.onActivate (setup);
    ASSERT_TRUE (sendFilled (9));
    runLoop.pump ();
    ASSERT_EQ (peer->ids (), (Ids {"DataExchangeQueueOpened", "DataExchangeQueueClosed",
                                   "DataExchangeQueueOpened", "DataExchange"}));
    EXPECT_EQ (peer->messages[2].ints.at ("BlockSize"), 32);
    EXPECT_EQ (peer->messages[3].data.size (), 32u);
}

// Stress run: an audio thread fills 20000 blocks while the main thread pumps. Each 256-byte block
// holds 64 words, each set to sequence * 1000003 + index, so any torn, stale, reordered or
// duplicated block fails the check below.
TEST_F (MessageExchange, AudioThreadAndTimerHandOverEveryBlockIntact)
{
    config = {256, 4, 32, 0};
    attachRunLoop ();
    connectAndActivate ();
    constexpr uint32 kBlocks = 20000;
    std::atomic<bool> done {false};
    std::thread audio ([&] {
        uint32 sequence = 0;
        while (sequence < kBlocks)
        {
            auto block = handler.getCurrentOrNewBlock ();
            if (block.blockID == InvalidDataExchangeBlockID)
            {
                std::this_thread::yield ();
                continue;
            }
            auto* words = static_cast<uint32*> (block.data);
            for (uint32 i = 0; i < block.size / 4; ++i)
                words[i] = sequence * 1000003u + i;
            handler.sendCurrentBlock ();
            ++sequence;
        }
        done = true;
    });
    while (!done)
        runLoop.pump ();
    audio.join ();
    // A final pump delivers blocks still queued when the audio thread finished.
    runLoop.pump ();

    uint32 expected = 0;
    bool intact = true;
    for (const auto& m : peer->messages)
    {
        if (m.id != "DataExchange")
            continue;
        const auto* words = reinterpret_cast<const uint32*> (m.data.data ());
        // 64 is 256 bytes / 4, one check per word written by the audio thread.
        for (uint32 i = 0; i < 64; ++i)
            intact = intact && words[i] == expected * 1000003u + i;
        ++expected;
    }
    // The count matching kBlocks means no block was lost or sent twice.
    EXPECT_EQ (expected, kBlocks);
    EXPECT_TRUE (intact);
}

// 2000 activate/deactivate cycles run on a second thread while the main thread keeps pumping.
// `threadAllocationCount` counts only the calling thread, so timer-side allocations do not count
// against the audio thread.
TEST_F (MessageExchange, ReactivationOnTheAudioThreadWhileTheTimerRuns)
{
    // Ardour reactivates on its real-time thread after an export; the UI timer keeps running.
    attachRunLoop ();
    connectAndActivate ();
    handler.onDeactivate ();
    std::atomic<bool> done {false};
    std::size_t audioAllocations = 0;
    std::thread audio ([&] {
        const std::size_t before = threadAllocationCount ();
        for (int cycle = 0; cycle < 2000; ++cycle)
        {
            handler.onActivate (setup);
            for (int block = 0; block < 3; ++block)
                sendFilled (uint8 (cycle));
            // One block is taken and left unsent each cycle, which tests reclaiming a held block
            // at deactivation while the timer runs.
            handler.getCurrentOrNewBlock (); // held across the deactivation
            handler.onDeactivate ();
        }
        audioAllocations = threadAllocationCount () - before;
        done = true;
    });
    while (!done)
        runLoop.pump ();
    audio.join ();
    runLoop.pump ();

    EXPECT_EQ (audioAllocations, 0u);
    // Every block inside an announced queue, every queue closed again.
    bool open = false, wellFormed = true;
    int blocks = 0;
    for (const auto& m : peer->messages)
    {
        if (m.id == "DataExchangeQueueOpened")
        {
            wellFormed = wellFormed && !open;
            open = true;
        }
        else if (m.id == "DataExchangeQueueClosed")
        {
            wellFormed = wellFormed && open;
            open = false;
        }
        else
        {
            // `config` is untouched here, so each delivered block must be the fixture's 64 bytes.
            wellFormed = wellFormed && open && m.data.size () == config.blockSize;
            ++blocks;
        }
    }
    EXPECT_TRUE (wellFormed);
    EXPECT_GT (blocks, 0);
    // The last cycle deactivates, so after the final pump the last queue must have been closed.
    EXPECT_FALSE (open);
}

} // namespace
} // namespace vst3test
