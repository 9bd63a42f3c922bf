/*
 * Tests ProcessorControllerLink and ConnectionProxy, which sit between a processor's
 * IConnectionPoint and a controller's. Endpoint stands in for each side: it logs connect and
 * disconnect to the shared order list, keeps the peer it is handed and sends messages to that
 * peer. link.connect must connect the processor first and give each side a proxy as its peer.
 * Messages are forwarded synchronously on the sender's thread, and disconnect must undo both sides
 * and stop forwarding. A refused connect must leave nothing connected, and the proxy must answer
 * only IConnectionPoint and FUnknown.
 */
#include "host/connectionproxy.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

// Shared by both endpoints so that one list shows the order of calls across the two sides; SetUp
// clears it before each Linked test.
std::vector<std::string> order;

/// A connection point like a component's: keeps the peer it is given, records what arrives.
class Endpoint : public IConnectionPoint
{
public:
    explicit Endpoint (std::string name) : name (std::move (name)) {}

    tresult PLUGIN_API connect (IConnectionPoint* other) override
    {
        // The call is logged before refuseConnect is checked, so a refused connect still shows up
        // in the order.
        order.push_back (name + ".connect");
        if (refuseConnect)
            return kResultFalse;
        peer = other;
        return kResultOk;
    }
    tresult PLUGIN_API disconnect (IConnectionPoint* other) override
    {
        order.push_back (name + ".disconnect");
        // Only the peer this endpoint was given can disconnect it; any other pointer gets
        // kResultFalse.
        if (other != peer)
            return kResultFalse;
        peer = nullptr;
        return kResultOk;
    }
    tresult PLUGIN_API notify (IMessage* message) override
    {
        // Stores the message ID and the calling thread, so tests can check both what arrived and
        // where.
        received.push_back (message->getMessageID ());
        thread = std::this_thread::get_id ();
        return kResultOk;
    }
    tresult send (const char* id)
    {
        // owned frees the message when send returns, so the receiving side may use it only during
        // notify.
        auto message = owned (new HostMessage);
        message->setMessageID (id);
        return peer ? peer->notify (message) : kResultFalse;
    }

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // refs starts at 1 for the stack owner and is only counted, never used to delete. Tests read
    // it to see whether a proxy still holds this endpoint.
    uint32 PLUGIN_API addRef () override { return ++refs; }
    uint32 PLUGIN_API release () override { return --refs; }

    std::string name;
    // The IPtr keeps a reference to the peer, which is a proxy once the link has connected.
    IPtr<IConnectionPoint> peer;
    std::vector<std::string> received;
    std::thread::id thread;
    bool refuseConnect = false;
    int refs = 1;
};

// Each test gets fresh endpoints. The link is declared inside the test body, so it is destroyed
// before these members.
struct Linked : ::testing::Test
{
    void SetUp () override { order.clear (); }
    Endpoint processor {"processor"};
    Endpoint controller {"controller"};
};

} // namespace

TEST_F (Linked, ConnectsTheProcessorFirstAndForwardsBothWays)
{
    ProcessorControllerLink link;
    ASSERT_EQ (link.connect (&processor, &controller), kResultOk);
    EXPECT_EQ (order, (std::vector<std::string> {"processor.connect", "controller.connect"}));
    // The processor's peer is the link's proxy, not the controller itself.
    EXPECT_EQ (processor.peer.get (), static_cast<IConnectionPoint*> (link.processorProxy ()));

    EXPECT_EQ (processor.send ("ToController"), kResultOk);
    EXPECT_EQ (controller.send ("ToProcessor"), kResultOk);
    EXPECT_EQ (controller.received, std::vector<std::string> {"ToController"});
    EXPECT_EQ (processor.received, std::vector<std::string> {"ToProcessor"});
    // forwardedCount counts only what the processor's proxy forwarded: the single message the
    // processor sent.
    EXPECT_EQ (link.processorProxy ()->forwardedCount (), 1);
}

TEST_F (Linked, DeliversOnTheSendersThread)
{
    ProcessorControllerLink link;
    ASSERT_EQ (link.connect (&processor, &controller), kResultOk);
    std::thread::id sender;
    // The send runs on another thread and is joined before any check, so the message must already
    // have been delivered when send returned.
    std::thread audio ([&] {
        sender = std::this_thread::get_id ();
        processor.send ("FromAudioThread");
    });
    audio.join ();
    ASSERT_EQ (controller.received.size (), 1u) << "delivered before send returned";
    EXPECT_EQ (controller.thread, sender);
}

TEST_F (Linked, DisconnectsBothSidesAndStopsForwarding)
{
    ProcessorControllerLink link;
    ASSERT_EQ (link.connect (&processor, &controller), kResultOk);
    auto* proxy = link.processorProxy ();
    // The extra reference keeps the proxy alive after disconnect, so a late notify can still be
    // tried on it.
    proxy->addRef ();
    order.clear ();
    EXPECT_EQ (link.disconnect (), kResultOk);
    EXPECT_EQ (order, (std::vector<std::string> {"processor.disconnect", "controller.disconnect"}));
    // The controller's count back at its starting 1 shows that no proxy still holds it.
    EXPECT_EQ (controller.refs, 1) << "the proxies dropped their peers";
    auto message = owned (new HostMessage);
    message->setMessageID ("Late");
    // After disconnect the proxy has no peer, so it refuses the message and forwards nothing.
    EXPECT_EQ (proxy->notify (message), kResultFalse);
    EXPECT_TRUE (controller.received.empty ());
    // This drops the last reference to the proxy. The processor's count returning to 1 shows the
    // proxy let go of its owner.
    proxy->release ();
    EXPECT_EQ (processor.refs, 1) << "a released proxy gives back its owner";
    // A link that is no longer connected has nothing to disconnect.
    EXPECT_EQ (link.disconnect (), kResultFalse);
}

TEST_F (Linked, ARefusingSideLeavesNothingConnected)
{
    controller.refuseConnect = true;
    ProcessorControllerLink link;
    // The controller refuses, so the link must undo the processor's connect, which had already
    // succeeded.
    EXPECT_EQ (link.connect (&processor, &controller), kResultFalse);
    EXPECT_FALSE (link.isConnected ());
    EXPECT_EQ (processor.peer.get (), nullptr) << "the processor side was undone";
    EXPECT_EQ (link.connect (nullptr, &controller), kInvalidArgument);
}

TEST_F (Linked, ProxyAnswersOnlyConnectionPoint)
{
    // The proxy is built straight from its owner, without a link.
    auto proxy = owned (new ConnectionProxy (&processor));
    void* answer = nullptr;
    EXPECT_EQ (proxy->queryInterface (IConnectionPoint::iid, &answer), kResultOk);
    // Each successful query adds a reference, so the test releases it at once.
    static_cast<FUnknown*> (answer)->release ();
    EXPECT_EQ (proxy->queryInterface (FUnknown::iid, &answer), kResultOk);
    static_cast<FUnknown*> (answer)->release ();
    for (const FUID* other : {&IMessage::iid, &IAttributeList::iid, &IHostApplication::iid})
    {
        EXPECT_EQ (proxy->queryInterface (*other, &answer), kNoInterface);
        EXPECT_EQ (answer, nullptr);
    }
    EXPECT_EQ (proxy->notify (nullptr), kInvalidArgument);
    EXPECT_EQ (proxy->connect (nullptr), kInvalidArgument);
    // The proxy was never connected, so disconnecting from any peer fails.
    EXPECT_EQ (proxy->disconnect (&controller), kResultFalse) << "not connected to that peer";
}

TEST_F (Linked, ObserverSeesEachMessageBeforeThePeer)
{
    ProcessorControllerLink link;
    ASSERT_EQ (link.connect (&processor, &controller), kResultOk);
    std::vector<std::string> seen;
    link.processorProxy ()->setObserver ([&] (IMessage* message) {
        seen.push_back (message->getMessageID ());
        // Inside the observer the controller has received nothing yet, which shows the observer
        // runs before the message is forwarded.
        EXPECT_TRUE (controller.received.empty ());
    });
    processor.send ("Watched");
    EXPECT_EQ (seen, std::vector<std::string> {"Watched"});
}
