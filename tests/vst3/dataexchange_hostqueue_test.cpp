// DataExchangeHandler on a host that offers IDataExchangeHandler in its context.

#include "alloccounter.h"
#include "fakes.h"

#include "base/source/modulerunloop.h"
#include "public.sdk/source/vst/utility/dataexchange.h"

#include <gtest/gtest.h>

namespace vst3test {
namespace {

using Vst::DataExchangeHandler;
using Vst::InvalidDataExchangeBlockID;

// Attaches a pumped run loop so any timer the handler starts lands in runLoop, where tests can
// inspect or pump it; the destructor disconnects before detaching.
class HostQueueExchange : public ::testing::Test
{
protected:
    HostQueueExchange () { Linux::ModuleRunLoop::instance ().editorAttached (&runLoop); }
    ~HostQueueExchange () override
    {
        handler.onDisconnect (peer);
        Linux::ModuleRunLoop::instance ().editorDetached (&runLoop);
    }

    void connectAndActivate (bool forceMessages = false)
    {
        handler.onConnect (peer, host);
        handler.onActivate (setup, forceMessages);
    }

    // Used only as an identity, compared against the processor the queue was opened by.
    Vst::IAudioProcessor* const processor = reinterpret_cast<Vst::IAudioProcessor*> (0x1234);
    PumpedRunLoop runLoop;
    FakeHostQueue queue;
    IPtr<FakeHostContext> host = owned (new FakeHostContext (&queue));
    IPtr<RecordingPeer> peer = owned (new RecordingPeer ());
    // Fields are block size, block count, alignment and user context ID, as the open checks
    // confirm.
    DataExchangeHandler::Config config {16656, 2, 32, 3};
    Vst::ProcessSetup setup {Vst::kRealtime, Vst::kSample32, 512, 44100.0};
    // The callback copies config on each activation, so changing config before onActivate changes
    // what gets requested.
    DataExchangeHandler handler {processor, [this] (DataExchangeHandler::Config& c, const Vst::ProcessSetup&) {
                                     c = config;
                                     return true;
                                 }};
};

TEST_F (HostQueueExchange, OpensTheHostQueueWithTheConfiguration)
{
    connectAndActivate ();
    ASSERT_EQ (queue.opens, 1);
    EXPECT_EQ (queue.openedBy, processor);
    EXPECT_EQ (queue.opened.blockSize, 16656u);
    EXPECT_EQ (queue.opened.numBlocks, 2u);
    EXPECT_EQ (queue.opened.alignment, 32u);
    EXPECT_EQ (queue.opened.userContextID, 3u);
    // With the host queue in use, no message timer is started.
    EXPECT_TRUE (runLoop.timers.empty ()) << "no message timer when the host carries the blocks";
}

TEST_F (HostQueueExchange, BlocksGoThroughLockAndFree)
{
    connectAndActivate ();
    auto first = handler.getCurrentOrNewBlock ();
    ASSERT_EQ (first.blockID, 0u);
    EXPECT_EQ (first.data, queue.memory.data ());
    EXPECT_TRUE (handler.sendCurrentBlock ());
    auto held = handler.getCurrentOrNewBlock ();
    ASSERT_EQ (held.blockID, 0u); // the host took block 0 back
    auto alsoHeld = handler.getCurrentOrNewBlock ();
    // Until it is sent or discarded, the current block is handed out again unchanged.
    EXPECT_EQ (alsoHeld, held);
    EXPECT_TRUE (handler.discardCurrentBlock ());
    // The same ID appears in both lists because the fake host freed block 0 after it was sent.
    EXPECT_EQ (queue.sent, (std::vector<Vst::DataExchangeBlockID> {0}));
    EXPECT_EQ (queue.discarded, (std::vector<Vst::DataExchangeBlockID> {0}));
    EXPECT_TRUE (peer->messages.empty ());
}

TEST_F (HostQueueExchange, FullQueueGivesTheInvalidBlock)
{
    connectAndActivate ();
    handler.getCurrentOrNewBlock ();
    handler.sendCurrentBlock ();
    handler.getCurrentOrNewBlock ();
    handler.sendCurrentBlock ();
    // Both blocks marked locked leaves no free block, so the next request gets the invalid block
    // with null data.
    queue.locked.assign (2, true); // the host has not delivered them yet
    auto block = handler.getCurrentOrNewBlock ();
    EXPECT_EQ (block.blockID, InvalidDataExchangeBlockID);
    EXPECT_EQ (block.data, nullptr);
}

TEST_F (HostQueueExchange, SameConfigurationKeepsTheQueueAChangedOneReopens)
{
    connectAndActivate ();
    // Reactivating with an unchanged configuration keeps the open queue; a different block count
    // closes and reopens it.
    handler.onActivate (setup);
    EXPECT_EQ (queue.opens, 1);
    config.numBlocks = 4;
    handler.onActivate (setup);
    EXPECT_EQ (queue.closes, 1);
    EXPECT_EQ (queue.opens, 2);
    EXPECT_EQ (queue.opened.numBlocks, 4u);
}

TEST_F (HostQueueExchange, DeactivationAndDisconnectCloseTheQueue)
{
    connectAndActivate ();
    handler.getCurrentOrNewBlock ();
    handler.onDeactivate ();
    EXPECT_FALSE (queue.isOpen);
    // After deactivation the closed queue yields no blocks.
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    handler.onActivate (setup);
    EXPECT_TRUE (queue.isOpen);
    handler.onDisconnect (peer);
    EXPECT_FALSE (queue.isOpen);
    // One close from deactivation and one from disconnect.
    EXPECT_EQ (queue.closes, 2);
}

TEST_F (HostQueueExchange, RefusedOpenLeavesNoQueue)
{
    queue.refuseOpen = true;
    connectAndActivate ();
    EXPECT_EQ (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    handler.onDeactivate ();
    // A refused open leaves nothing to close on deactivation.
    EXPECT_EQ (queue.closes, 0);
}

TEST_F (HostQueueExchange, ForcedMessageHandlingBypassesTheHostQueue)
{
    // With messages forced, the host queue is never opened; blocks go to the peer as messages once
    // the run loop is pumped, preceded by a queue-opened message.
    connectAndActivate (true);
    EXPECT_EQ (queue.opens, 0);
    ASSERT_NE (handler.getCurrentOrNewBlock ().blockID, InvalidDataExchangeBlockID);
    handler.sendCurrentBlock ();
    runLoop.pump ();
    EXPECT_EQ (peer->ids (), (std::vector<std::string> {"DataExchangeQueueOpened", "DataExchange"}));
}

TEST_F (HostQueueExchange, AudioPathAllocatesNothing)
{
    connectAndActivate ();
    // Reserving up front keeps the fake's own push_back from allocating inside the measured scope.
    queue.sent.reserve (16); // the fake host's own records
    AllocationScope scope;
    for (int i = 0; i < 8; ++i)
    {
        if (handler.getCurrentOrNewBlock ().blockID != InvalidDataExchangeBlockID)
            handler.sendCurrentBlock ();
        // Unlocking both blocks lets every iteration obtain a block and send it.
        queue.locked.assign (2, false);
    }
    EXPECT_EQ (scope.count (), 0u);
}

} // namespace
} // namespace vst3test
