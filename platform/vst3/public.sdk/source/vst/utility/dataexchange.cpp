/*
 * Implements DataExchangeHandler through an Impl that picks one of two transports each time a
 * queue opens: the host's IDataExchangeHandler queue, or messages to the peer backed by a
 * DataExchangeBlockPool and a timer. The main thread sets peer, context and timer in connect and
 * clears them all in teardown; the audio side opens and closes queues in activate and closeQueue
 * and holds at most one block at a time in held; the timer drains the pool's toSend queue and
 * sends opened, block and closed messages. The audio side and the timer share only publishedPool,
 * sessionState and the pool's two wait-free queues.
 */
#include "public.sdk/source/vst/utility/dataexchange.h"

#include "base/source/timer.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "public.sdk/source/vst/utility/dataexchangeblockpool.h"
#include "public.sdk/source/vst/utility/dataexchangemessages.h"

#include <atomic>
#include <vector>

namespace Steinberg {
namespace Vst {

namespace {

// Returned when no block is available, and stored in held while nothing is held.
constexpr DataExchangeBlock kNoBlock {nullptr, 0, InvalidDataExchangeBlockID};
constexpr uint32 kTimerIntervalMs = 1;

using namespace DataExchangeMessages;

// Which transport the open queue uses; none while no queue is open.
enum class Transport
{
    none,
    hostQueue,
    messages
};

} // namespace

struct DataExchangeHandler::Impl : ITimerCallback
{
    Impl (IAudioProcessor* processor, ConfigCallback&& callback)
    : processor (processor), configCallback (std::move (callback))
    {
    }

    // No message from the destructor: a host that destroys the processor without disconnecting
    // it may already have torn down what stands behind the peer.
    ~Impl () override { teardown (false); }

    //--- main thread
    void connect (IConnectionPoint* other, FUnknown* context)
    {
        // Runs teardown first so that a second connect closes any queue and tells the old peer
        // before the peer is replaced.
        teardown (true);
        peer = other;
        hostContext = context;
        // FUnknownPtr gives null when the context lacks the interface; hostApp is needed to
        // allocate messages.
        hostApp = FUnknownPtr<IHostApplication> (context);
        hostQueue = FUnknownPtr<IDataExchangeHandler> (context);
        // With a host queue no timer is made here; openMessageQueue makes one later only if
        // messages are forced.
        if (!hostQueue)
            ensureTimer ();
    }

    /// Back to the unconnected state; notifyPeer: tell the peer about a queue it was told of.
    void teardown (bool notifyPeer)
    {
        // Closes the queue first, while hostQueue and pool are still set, because closeQueue calls
        // into them.
        closeQueue ();
        if (timer)
        {
            timer->stop ();
            timer = nullptr;
        }
        // A closed message goes only to a peer that was sent an opened one, and it carries that
        // pool's user context id.
        if (notifyPeer && announced && uiPool)
            sendQueueClosed (uiPool->config.userContextID);
        announced = false;
        uiPool = nullptr;
        // The timer is already stopped here, so clearing the pointers before pools.clear leaves
        // nothing pointing into freed block memory.
        publishedPool.store (nullptr, std::memory_order_release);
        pool = nullptr;
        pools.clear ();
        peer = nullptr;
        hostQueue = nullptr;
        hostApp = nullptr;
        hostContext = nullptr;
    }

    void ensureTimer ()
    {
        // Needs both the peer and the host application; a timer that already exists is kept.
        if (!timer && peer && hostApp)
            timer = owned (Timer::create (this, kTimerIntervalMs));
    }

    //--- audio side (setActive and process; never concurrent with each other)
    void activate (const ProcessSetup& setup, bool forceMessages)
    {
        Config config;
        // Without a callback, or when it declines, the function returns before closeQueue, so an
        // open queue stays open unchanged.
        if (!configCallback || !configCallback (config, setup))
            return;
        // For example, a host queue with forceMessages true still gives Transport::messages.
        const Transport wanted = (hostQueue && !forceMessages) ? Transport::hostQueue : Transport::messages;
        if (queueID != InvalidDataExchangeQueueID)
        {
            // Same configuration and transport: the open queue is kept and nothing is allocated.
            if (config == openConfig && wanted == transport)
                return;
            closeQueue ();
        }
        // A zero size or count opens nothing; any earlier queue is already closed by this point.
        if (config.blockSize == 0 || config.numBlocks == 0)
            return;
        if (wanted == Transport::hostQueue)
            openHostQueue (config);
        else
            openMessageQueue (config);
    }

    void openHostQueue (const Config& config)
    {
        DataExchangeQueueID id = InvalidDataExchangeQueueID;
        // On failure or an invalid id queueID stays invalid, so no queue counts as open.
        if (hostQueue->openQueue (processor, config.blockSize, config.numBlocks, config.alignment,
                                  config.userContextID, &id) != kResultTrue ||
            id == InvalidDataExchangeQueueID)
            return;
        queueID = id;
        transport = Transport::hostQueue;
        openConfig = config;
    }

    void openMessageQueue (const Config& config)
    {
        // Messages need both a peer to notify and a host application to allocate them.
        if (!peer || !hostApp)
            return;
        ensureTimer (); // only when messages are forced on a host that has a queue
        if (!timer)
            return;
        DataExchangeBlockPool* chosen = nullptr;
        // Reuses a pool with the same configuration so a reactivation allocates nothing; a pool is
        // added only when none matches, so at most one can match.
        for (auto& candidate : pools)
            if (candidate->config == config)
                chosen = candidate.get ();
        if (!chosen)
        {
            // Only call here that allocates; create gives nullptr for an unusable configuration,
            // and then no queue opens.
            auto created = DataExchangeBlockPool::create (config);
            if (!created)
                return;
            chosen = created.get ();
            pools.push_back (std::move (created));
        }
        pool = chosen;
        // Release store pairs with the timer's acquire load, so the timer sees a fully built pool.
        publishedPool.store (pool, std::memory_order_release);
        ++session;
        // Session number shifted left with the open bit set: session 3 gives 7, and closeQueue
        // later stores 6.
        sessionState.store (session << 1 | 1u, std::memory_order_release);
        queueID = 0;
        transport = Transport::messages;
        openConfig = config;
    }

    void closeQueue ()
    {
        if (queueID == InvalidDataExchangeQueueID)
            return;
        if (transport == Transport::hostQueue)
        {
            hostQueue->closeQueue (queueID); // frees a block still locked
        }
        else if (transport == Transport::messages)
        {
            // The held block goes on the discarded stack, so take hands it out again instead of
            // losing it.
            if (held.blockID != InvalidDataExchangeBlockID)
                pool->discard (held.blockID);
            // Clears the open bit but keeps the session number, so the timer sends a closed
            // message on its next tick.
            sessionState.store (session << 1, std::memory_order_release);
        }
        held = kNoBlock;
        queueID = InvalidDataExchangeQueueID;
        transport = Transport::none;
    }

    DataExchangeBlock currentOrNewBlock ()
    {
        // Disabled or no open queue: no block, and nothing is locked.
        if (!enabled.load (std::memory_order_relaxed) || queueID == InvalidDataExchangeQueueID)
            return kNoBlock;
        // The same block is returned until it is sent or discarded.
        if (held.blockID != InvalidDataExchangeBlockID)
            return held;
        if (transport == Transport::hostQueue)
        {
            DataExchangeBlock block = kNoBlock;
            // When the host cannot lock a block, held stays empty and the next call asks again.
            if (hostQueue->lockBlock (queueID, &block) != kResultTrue)
                return kNoBlock;
            held = block;
            return held;
        }
        uint32 index = 0;
        // false when nothing was discarded and the timer has not yet returned any free block.
        if (!pool->take (index))
            return kNoBlock;
        // The message transport uses the pool index as the block id.
        held = {pool->blockData (index), pool->config.blockSize, index};
        return held;
    }

    bool releaseCurrentBlock (bool sendIt)
    {
        // Nothing held counts as success.
        if (held.blockID == InvalidDataExchangeBlockID || queueID == InvalidDataExchangeQueueID)
            return true;
        bool result = true;
        // Only the host queue can report failure; the message transport always returns true,
        // tagging a sent block with the current session.
        if (transport == Transport::hostQueue)
            result = hostQueue->freeBlock (queueID, held.blockID, sendIt) == kResultTrue;
        else if (sendIt)
            pool->send (held.blockID, session);
        else
            pool->discard (held.blockID);
        held = kNoBlock;
        return result;
    }

    //--- UI timer
    void onTimer (Timer*) override
    {
        auto* current = publishedPool.load (std::memory_order_acquire);
        // The audio side switched pools or the handler was torn down: close what was announced for
        // the old pool, which stays allocated in pools until teardown.
        if (current != uiPool)
        {
            if (announced)
                sendQueueClosed (uiPool->config.userContextID);
            announced = false;
            uiPool = current;
        }
        if (!uiPool)
            return;
        // Blocks first, each after the "opened" of the queue session it was filled in.
        uint32 index = 0;
        // Each block's own session is announced before the block, so the receiver gets opened
        // first; after sending, the timer, as the free queue's producer, hands the index back.
        while (uiPool->toSend.pop (index))
        {
            announceSession (uiPool->sessionOf (index));
            sendBlock (index);
            uiPool->freeBlocks.push (index);
        }
        // Then the queue's present state.
        const uint32 state = sessionState.load (std::memory_order_acquire);
        // Checked again after reading state: if the pool changed, the state belongs to the new
        // pool and waits for the next tick.
        if (publishedPool.load (std::memory_order_acquire) != uiPool)
            return; // reopened with another configuration meanwhile: next tick
        const bool open = (state & 1u) != 0;
        // Closed, or a newer session than announced: for example announced 2 with state 7 means
        // session 3 is open, so 2 is closed and 3 announced below.
        if (announced && (!open || announcedSession != state >> 1))
        {
            sendQueueClosed (uiPool->config.userContextID);
            announced = false;
        }
        if (open && !announced)
            announceSession (state >> 1);
    }

    void announceSession (uint32 blockSession)
    {
        // Repeats of the same session send nothing; a different session first closes the announced
        // one.
        if (announced && announcedSession == blockSession)
            return;
        if (announced)
            sendQueueClosed (uiPool->config.userContextID);
        announced = true;
        announcedSession = blockSession;
        if (auto message = newMessage (kQueueOpened, uiPool->config.userContextID))
        {
            message->getAttributes ()->setInt (kBlockSize, uiPool->config.blockSize);
            peer->notify (message);
        }
    }

    void sendBlock (uint32 index)
    {
        if (auto message = newMessage (kBlock, uiPool->config.userContextID))
        {
            // Sends the whole block, blockSize bytes, whatever the audio side wrote into it.
            message->getAttributes ()->setBinary (kData, uiPool->blockData (index),
                                                  uiPool->config.blockSize);
            peer->notify (message);
        }
    }

    void sendQueueClosed (DataExchangeUserContextID userContextID)
    {
        if (auto message = newMessage (kQueueClosed, userContextID))
            peer->notify (message);
    }

    // Gives null without a peer or host application or when allocation fails; callers then send
    // nothing.
    IPtr<IMessage> newMessage (const char* id, DataExchangeUserContextID userContextID)
    {
        if (!peer || !hostApp)
            return nullptr;
        // owned takes over the reference that allocateMessage returns.
        auto message = owned (allocateMessage (hostApp));
        if (!message || !message->getAttributes ())
            return nullptr;
        message->setMessageID (id);
        message->getAttributes ()->setInt (kUserContextID, userContextID);
        return message;
    }

    IAudioProcessor* const processor;
    const ConfigCallback configCallback;
    // Relaxed: only a flag read on the audio side, ordering no other data.
    std::atomic<bool> enabled {true};

    // Set on the main thread while no queue is open.
    IPtr<IConnectionPoint> peer;
    IPtr<FUnknown> hostContext;
    IPtr<IHostApplication> hostApp;
    IPtr<IDataExchangeHandler> hostQueue;
    IPtr<Timer> timer;
    std::vector<std::unique_ptr<DataExchangeBlockPool>> pools; // freed only in teardown

    // Audio side.
    Transport transport = Transport::none;
    DataExchangeQueueID queueID = InvalidDataExchangeQueueID;
    Config openConfig;
    DataExchangeBlock held = kNoBlock;
    DataExchangeBlockPool* pool = nullptr;
    // Incremented at each message-queue opening, so the timer can tell reopenings apart.
    uint32 session = 0;

    // Audio side -> UI timer.
    std::atomic<DataExchangeBlockPool*> publishedPool {nullptr};
    std::atomic<uint32> sessionState {0}; ///< session number << 1 | 1 while open

    // UI timer.
    DataExchangeBlockPool* uiPool = nullptr;
    // True from an opened message until its closed message; announcedSession is the session it
    // opened.
    bool announced = false;
    uint32 announcedSession = 0;
};

DataExchangeHandler::DataExchangeHandler (IAudioProcessor* processor, ConfigCallback&& callback)
: impl (new Impl (processor, std::move (callback)))
{
}

// Copies the callback, then moves the copy into Impl.
DataExchangeHandler::DataExchangeHandler (IAudioProcessor* processor, const ConfigCallback& callback)
: impl (new Impl (processor, ConfigCallback (callback)))
{
}

// Defaulted here, where Impl is complete, so unique_ptr can delete it.
DataExchangeHandler::~DataExchangeHandler () noexcept = default;

void DataExchangeHandler::onConnect (IConnectionPoint* other, FUnknown* hostContext)
{
    impl->connect (other, hostContext);
}

// The peer argument is ignored; teardown drops whatever peer was stored.
void DataExchangeHandler::onDisconnect (IConnectionPoint* /*other*/) { impl->teardown (true); }

void DataExchangeHandler::onActivate (const ProcessSetup& setup, bool forceUseMessageHandling)
{
    impl->activate (setup, forceUseMessageHandling);
}

// Only closes the queue; the timer, peer and pools stay for the next activation.
void DataExchangeHandler::onDeactivate () { impl->closeQueue (); }

DataExchangeBlock DataExchangeHandler::getCurrentOrNewBlock () { return impl->currentOrNewBlock (); }

bool DataExchangeHandler::sendCurrentBlock () { return impl->releaseCurrentBlock (true); }

bool DataExchangeHandler::discardCurrentBlock () { return impl->releaseCurrentBlock (false); }

void DataExchangeHandler::enable (bool state) { impl->enabled.store (state, std::memory_order_relaxed); }

bool DataExchangeHandler::isEnabled () const { return impl->enabled.load (std::memory_order_relaxed); }

} // namespace Vst
} // namespace Steinberg
