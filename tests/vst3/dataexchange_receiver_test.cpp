// DataExchangeReceiverHandler: which messages become which receiver calls.

#include "public.sdk/source/vst/utility/dataexchange.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vst3test {
namespace {

using namespace Steinberg;

// Records each call as a line of text. addRef and release always return 1 without counting, so the
// receiver can live on the stack.
struct RecordingReceiver : Vst::IDataExchangeReceiver
{
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }

    void PLUGIN_API queueOpened (Vst::DataExchangeUserContextID id, uint32 blockSize,
                                 TBool& background) override
    {
        // The " background" suffix appears only if the handler passes the flag already set.
        calls.push_back ("opened " + std::to_string (id) + " " + std::to_string (blockSize) +
                         (background ? " background" : ""));
        background = true; // asks for background delivery; the message path ignores it
    }
    void PLUGIN_API queueClosed (Vst::DataExchangeUserContextID id) override
    {
        calls.push_back ("closed " + std::to_string (id));
    }
    void PLUGIN_API onDataExchangeBlocksReceived (Vst::DataExchangeUserContextID id, uint32 numBlocks,
                                                  Vst::DataExchangeBlock* blocks, TBool background) override
    {
        std::string text = "blocks " + std::to_string (id) + " " + std::to_string (numBlocks);
        for (uint32 i = 0; i < numBlocks; ++i)
            text += " [" + std::string (static_cast<const char*> (blocks[i].data), blocks[i].size) + " id " +
                    std::to_string (blocks[i].blockID) + "]";
        calls.push_back (text + (background ? " background" : ""));
    }

    std::vector<std::string> calls;
};

// One message case: its id, which attributes to set, whether `onMessage` must return true, and the
// single receiver call expected.
struct MessageCase
{
    const char* id;
    bool withContext;
    bool withBlockSize;
    bool withData;
    bool taken;
    const char* call; // "" when none
};

class ReceiverMessages : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P (ReceiverMessages, TakesOnlyCompleteExchangeMessages)
{
    const auto& c = GetParam ();
    RecordingReceiver receiver;
    Vst::DataExchangeReceiverHandler handler (&receiver);
    auto message = owned (new Vst::HostMessage ());
    // Sets UserContextID 9 and BlockSize 16656, which reappear in the expected call strings.
    message->setMessageID (c.id);
    if (c.withContext)
        message->getAttributes ()->setInt ("UserContextID", 9);
    if (c.withBlockSize)
        message->getAttributes ()->setInt ("BlockSize", 16656);
    if (c.withData)
        message->getAttributes ()->setBinary ("Data", "abc", 3);

    EXPECT_EQ (handler.onMessage (message), c.taken);
    // An empty `call` means the receiver must not be called at all.
    const std::vector<std::string> expected = *c.call ? std::vector<std::string> {c.call}
                                                      : std::vector<std::string> {};
    EXPECT_EQ (receiver.calls, expected);
}

// A data message needs a context and data, an open needs a context and a block size, and a close
// needs only a context. Any other id is refused, including one that merely starts with
// "DataExchange".
INSTANTIATE_TEST_SUITE_P (
    Cases, ReceiverMessages,
    ::testing::Values (MessageCase {"DataExchange", true, false, true, true, "blocks 9 1 [abc id 0]"},
                       MessageCase {"DataExchange", true, false, false, false, ""},
                       MessageCase {"DataExchange", false, false, true, false, ""},
                       MessageCase {"DataExchangeQueueOpened", true, true, false, true, "opened 9 16656"},
                       MessageCase {"DataExchangeQueueOpened", true, false, false, false, ""},
                       MessageCase {"DataExchangeQueueOpened", false, true, false, false, ""},
                       MessageCase {"DataExchangeQueueClosed", true, false, false, true, "closed 9"},
                       MessageCase {"DataExchangeQueueClosed", false, false, false, false, ""},
                       MessageCase {"TextMessage", true, true, true, false, ""},
                       MessageCase {"DataExchangeX", true, true, true, false, ""}));

TEST (ReceiverHandler, NullMessageOrReceiverIsNotTaken)
{
    RecordingReceiver receiver;
    // A null message is refused, and so is a valid close message when the handler has no receiver.
    EXPECT_FALSE (Vst::DataExchangeReceiverHandler (&receiver).onMessage (nullptr));
    auto message = owned (new Vst::HostMessage ());
    message->setMessageID ("DataExchangeQueueClosed");
    message->getAttributes ()->setInt ("UserContextID", 1);
    EXPECT_FALSE (Vst::DataExchangeReceiverHandler (nullptr).onMessage (message));
}

} // namespace
} // namespace vst3test
