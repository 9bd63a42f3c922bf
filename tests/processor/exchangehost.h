#pragma once
// The display exchange seen from a host: the test host's queue and run loop (platform/host), the
// controller's receiving end, and a scripted queue for hosts that misbehave.

#include "tests/processor/processorhost.h"

#include "host/dataexchangequeue.h"
#include "host/hostcontext.h"
#include "host/runloop.h"

#include "base/source/modulerunloop.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstdataexchange.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/utility/dataexchange.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace tolvane::test {

/// What a controller would receive: every display block's bytes, and queue openings/closings.
struct ReceivedBlocks : Steinberg::Vst::IDataExchangeReceiver
{
    std::vector<DisplayBlock> blocks;
    std::vector<Steinberg::uint32> blockSizes;
    int opened = 0, closed = 0;

    void PLUGIN_API queueOpened (Steinberg::Vst::DataExchangeUserContextID, Steinberg::uint32 blockSize,
                                 Steinberg::TBool&) override
    {
        ++opened;
        blockSizes.push_back (blockSize);
    }
    void PLUGIN_API queueClosed (Steinberg::Vst::DataExchangeUserContextID) override { ++closed; }
    void PLUGIN_API onDataExchangeBlocksReceived (Steinberg::Vst::DataExchangeUserContextID,
                                                  Steinberg::uint32 numBlocks,
                                                  Steinberg::Vst::DataExchangeBlock* received,
                                                  Steinberg::TBool) override
    {
        for (Steinberg::uint32 i = 0; i < numBlocks; ++i)
        {
            DisplayBlock copy;
            std::memcpy (&copy, received[i].data, std::min<size_t> (sizeof copy, received[i].size));
            blocks.push_back (copy);
        }
    }
    VMEQ_TEST_UNKNOWN (Steinberg::Vst::IDataExchangeReceiver)
};

/// A host queue whose behaviour a test scripts: blocks of a wrong size, delivery inside freeBlock,
/// and memory a test can inspect after the queue was closed. Sent blocks wait for deliver().
struct ScriptedQueue : Steinberg::Vst::IDataExchangeHandler
{
    struct Queue
    {
        Steinberg::uint32 blockSize = 0, numBlocks = 0, alignment = 0;
        std::vector<void*> memory;
        std::vector<bool> locked;
        bool open = false;
    };
    std::vector<Queue> queues;
    std::vector<std::pair<Steinberg::Vst::DataExchangeQueueID, Steinberg::uint32>> toDeliver;
    ReceivedBlocks* receiver = nullptr;
    Steinberg::uint32 sizeOffered = 0; ///< 0: the size asked for; else this size (a host's bug)
    bool deliverAtOnce = false;        ///< a host that delivers inside freeBlock
    int locks = 0, sends = 0, discards = 0;

    ~ScriptedQueue ()
    {
        for (auto& q : queues)
            for (void* m : q.memory)
                std::free (m);
    }

    Steinberg::tresult PLUGIN_API openQueue (Steinberg::Vst::IAudioProcessor*, Steinberg::uint32 blockSize,
                                             Steinberg::uint32 numBlocks, Steinberg::uint32 alignment,
                                             Steinberg::Vst::DataExchangeUserContextID,
                                             Steinberg::Vst::DataExchangeQueueID* outID) override
    {
        Queue q;
        q.blockSize = sizeOffered ? sizeOffered : blockSize;
        q.numBlocks = numBlocks;
        q.alignment = alignment;
        for (Steinberg::uint32 i = 0; i < numBlocks; ++i)
            q.memory.push_back (std::aligned_alloc (alignment, (q.blockSize + alignment - 1) / alignment * alignment));
        q.locked.assign (numBlocks, false);
        q.open = true;
        toDeliver.reserve (64); // lockBlock and freeBlock run on the audio thread: no allocation
        queues.push_back (q);
        *outID = static_cast<Steinberg::Vst::DataExchangeQueueID> (queues.size () - 1);
        if (receiver)
        {
            Steinberg::TBool background = false;
            receiver->queueOpened (0, blockSize, background);
        }
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API closeQueue (Steinberg::Vst::DataExchangeQueueID id) override
    {
        if (id >= queues.size () || !queues[id].open)
            return Steinberg::kResultFalse;
        queues[id].open = false;
        if (receiver)
            receiver->queueClosed (0);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API lockBlock (Steinberg::Vst::DataExchangeQueueID id,
                                             Steinberg::Vst::DataExchangeBlock* block) override
    {
        ++locks;
        if (id >= queues.size () || !queues[id].open)
            return Steinberg::kResultFalse;
        Queue& q = queues[id];
        for (Steinberg::uint32 i = 0; i < q.numBlocks; ++i)
            if (!q.locked[i])
            {
                q.locked[i] = true;
                *block = {q.memory[i], q.blockSize, i};
                return Steinberg::kResultTrue;
            }
        return Steinberg::kOutOfMemory;
    }
    Steinberg::tresult PLUGIN_API freeBlock (Steinberg::Vst::DataExchangeQueueID id,
                                             Steinberg::Vst::DataExchangeBlockID blockID,
                                             Steinberg::TBool sendToController) override
    {
        if (id >= queues.size () || blockID >= queues[id].numBlocks)
            return Steinberg::kResultFalse;
        if (sendToController)
        {
            ++sends;
            toDeliver.push_back ({id, blockID});
            if (deliverAtOnce)
                deliver ();
        }
        else
        {
            ++discards;
            queues[id].locked[blockID] = false;
        }
        return Steinberg::kResultTrue;
    }

    /// The host's main thread delivers the sent blocks; they become free again.
    void deliver ()
    {
        for (auto [id, blockID] : toDeliver)
        {
            Queue& q = queues[id];
            Steinberg::Vst::DataExchangeBlock b {q.memory[blockID], q.blockSize, blockID};
            if (receiver && q.open)
                receiver->onDataExchangeBlocksReceived (0, 1, &b, false);
            q.locked[blockID] = false;
        }
        toDeliver.clear ();
    }
    VMEQ_TEST_UNKNOWN (Steinberg::Vst::IDataExchangeHandler)
};

/// The test host's context, offering a scripted queue as IDataExchangeHandler.
struct ScriptedContext : Steinberg::FUnknown
{
    vmeqhost::HostContext host;
    ScriptedQueue* queue = nullptr;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (queue && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IDataExchangeHandler::iid))
        {
            *obj = static_cast<Steinberg::Vst::IDataExchangeHandler*> (queue);
            return Steinberg::kResultOk;
        }
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        return host.queryInterface (iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef () override { return 1; }
    Steinberg::uint32 PLUGIN_API release () override { return 1; }
};

/// The controller's end of the connection: exchange messages go to a receiver handler, as the
/// controller routes them; every other message is counted.
struct PeerConnection : Steinberg::Vst::IConnectionPoint
{
    ReceivedBlocks received;
    Steinberg::Vst::DataExchangeReceiverHandler handler {&received};
    int otherMessages = 0;

    Steinberg::tresult PLUGIN_API connect (IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API disconnect (IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override
    {
        if (!handler.onMessage (message))
            ++otherMessages;
        return Steinberg::kResultOk;
    }
    VMEQ_TEST_UNKNOWN (Steinberg::Vst::IConnectionPoint)
};

/// Lends the test host's run loop to the module (where the exchange's message timer ticks)
/// for the lifetime of the object; its clock moves only when the test pumps.
struct ModuleRunLoopLease
{
    std::chrono::steady_clock::time_point now {};
    vmeqhost::RunLoop loop {[this] { return now; }};

    ModuleRunLoopLease () { Steinberg::Linux::ModuleRunLoop::instance ().setHostRunLoop (&loop); }
    ~ModuleRunLoopLease () { Steinberg::Linux::ModuleRunLoop::instance ().setHostRunLoop (nullptr); }

    /// Lets the timers that are due run once.
    void pump ()
    {
        now += std::chrono::milliseconds (5);
        loop.pump (0);
    }
};

} // namespace tolvane::test
