/*
 * Host-side objects that the tests drive and inspect. PumpedRunLoop records registered timers and
 * fires them only when a test calls pump, so the test controls when timer work runs. RecordingPeer
 * copies the id, two integer attributes and the binary data of every notify. FakeHostQueue hands
 * out fixed-size blocks from one buffer and records which blocks were freed as sent or discarded.
 * FakeHostContext answers the queue and run-loop interfaces only when it was given them and
 * otherwise defers to HostApplication, so the same class serves as a context with or without a
 * queue.
 */
#pragma once
// Small host-side stand-ins for the tests of the VST3 supplements: a run loop the test pumps,
// a connection peer that records messages, a host context with or without a data-exchange
// queue.

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstdataexchange.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vst3test {

using namespace Steinberg;

/// A run loop like Ardour's: no reference counting and no queryInterface answer, so any code
/// that queries or releases it is caught by the counters.
class PumpedRunLoop : public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        // Counts every query, so a test can assert that a run loop was used without being queried.
        ++queries;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler*) override { return kResultTrue; }
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler,
                                      Linux::TimerInterval milliseconds) override
    {
        // Appends without checking for duplicates; unregisterTimer removes only the first match.
        timers.push_back ({handler, milliseconds});
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        for (auto it = timers.begin (); it != timers.end (); ++it)
            if (it->handler == handler)
            {
                timers.erase (it);
                return kResultTrue;
            }
        return kResultFalse;
    }

    /// Fire every registered timer once (a copy, so callbacks may unregister).
    void pump ()
    {
        auto now = timers;
        for (auto& entry : now)
            if (isRegistered (entry.handler))
                entry.handler->onTimer ();
    }

    bool isRegistered (Linux::ITimerHandler* handler) const
    {
        for (auto& entry : timers)
            if (entry.handler == handler)
                return true;
        return false;
    }

    struct Entry
    {
        Linux::ITimerHandler* handler;
        Linux::TimerInterval interval;
    };
    std::vector<Entry> timers;
    int queries = 0;
};

/// One message as the peer saw it.
struct ReceivedMessage
{
    std::string id;
    std::map<std::string, int64> ints;
    std::vector<uint8> data;
    bool hasData = false;
};

/// The controller's end of a connection: records every notify.
class RecordingPeer : public FObject, public Vst::IConnectionPoint
{
public:
    tresult PLUGIN_API connect (IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect (IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify (Vst::IMessage* message) override
    {
        ReceivedMessage received;
        received.id = message->getMessageID ();
        auto* attributes = message->getAttributes ();
        // Only these two integer attributes are copied; a missing one is simply absent from
        // `ints`.
        for (const char* key : {"UserContextID", "BlockSize"})
        {
            int64 value = 0;
            if (attributes->getInt (key, value) == kResultTrue)
                received.ints[key] = value;
        }
        const void* data = nullptr;
        uint32 size = 0;
        // `hasData` tells a missing Data attribute apart from an empty one.
        if (attributes->getBinary ("Data", data, size) == kResultTrue)
        {
            received.hasData = true;
            received.data.assign (static_cast<const uint8*> (data), static_cast<const uint8*> (data) + size);
        }
        messages.push_back (received);
        return kResultOk;
    }

    std::vector<std::string> ids () const
    {
        std::vector<std::string> out;
        for (auto& m : messages)
            out.push_back (m.id);
        return out;
    }

    std::vector<ReceivedMessage> messages;

    OBJ_METHODS (RecordingPeer, FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE (Vst::IConnectionPoint)
    END_DEFINE_INTERFACES (FObject)
    REFCOUNT_METHODS (FObject)
};

/// A host's queue: numBlocks blocks handed out by lockBlock, recorded by freeBlock.
class FakeHostQueue : public Vst::IDataExchangeHandler
{
public:
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef () override { return 1; }
    uint32 PLUGIN_API release () override { return 1; }

    tresult PLUGIN_API openQueue (Vst::IAudioProcessor* processor, uint32 blockSize, uint32 numBlocks,
                                  uint32 alignment, Vst::DataExchangeUserContextID userContextID,
                                  Vst::DataExchangeQueueID* outID) override
    {
        // Counts attempts even when refused, so a test can tell "never tried" from "tried and
        // refused".
        ++opens;
        if (refuseOpen)
            return kResultFalse;
        openedBy = processor;
        opened = {blockSize, numBlocks, alignment, userContextID};
        // Sizes are widened to size_t before multiplying, so the product is not formed in 32 bits.
        // Blocks sit back to back; `alignment` is recorded but not applied.
        memory.assign (size_t (blockSize) * numBlocks, 0);
        locked.assign (numBlocks, false);
        isOpen = true;
        *outID = kQueueID;
        return kResultTrue;
    }
    tresult PLUGIN_API closeQueue (Vst::DataExchangeQueueID id) override
    {
        ++closes;
        if (id != kQueueID || !isOpen)
            return kResultFalse;
        isOpen = false;
        return kResultTrue;
    }
    tresult PLUGIN_API lockBlock (Vst::DataExchangeQueueID id, Vst::DataExchangeBlock* block) override
    {
        if (id != kQueueID || !isOpen)
            return kInvalidArgument;
        // Takes the first free slot, and its index becomes the block id. When all slots are locked
        // the result is kOutOfMemory.
        for (uint32 i = 0; i < locked.size (); ++i)
            if (!locked[i])
            {
                locked[i] = true;
                *block = {memory.data () + size_t (i) * opened.blockSize, opened.blockSize, i};
                return kResultTrue;
            }
        return kOutOfMemory;
    }
    tresult PLUGIN_API freeBlock (Vst::DataExchangeQueueID id, Vst::DataExchangeBlockID blockID,
                                  TBool sendToController) override
    {
        // Refuses a wrong queue id, an id past the end, or a block that is not locked. Otherwise
        // it unlocks the block and records its id as sent or discarded by the flag.
        if (id != kQueueID || blockID >= locked.size () || !locked[blockID])
            return kInvalidArgument;
        locked[blockID] = false;
        (sendToController ? sent : discarded).push_back (blockID);
        return kResultTrue;
    }

    struct Opened
    {
        uint32 blockSize, numBlocks, alignment, userContextID;
    };
    // Every successful open returns this id, and the other calls check it.
    static constexpr Vst::DataExchangeQueueID kQueueID = 7;
    Vst::IAudioProcessor* openedBy = nullptr;
    Opened opened {};
    std::vector<uint8> memory;
    std::vector<bool> locked;
    std::vector<Vst::DataExchangeBlockID> sent, discarded;
    int opens = 0, closes = 0;
    bool isOpen = false;
    bool refuseOpen = false;
};

/// A host context: IHostApplication (messages from the SDK's host classes), and optionally a
/// data-exchange queue and a run loop. Reference counted (the SDK's HostApplication is not), so
/// the sanitizer build sees a reference the handler fails to drop.
class FakeHostContext : public Vst::HostApplication
{
public:
    FakeHostContext (Vst::IDataExchangeHandler* queue = nullptr, Linux::IRunLoop* runLoop = nullptr)
    : queue (queue), runLoop (runLoop)
    {
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // Returns the queue or run loop without adding a reference, since both count nothing.
        if (queue && FUnknownPrivate::iidEqual (iid, Vst::IDataExchangeHandler::iid))
        {
            *obj = queue;
            return kResultOk;
        }
        if (runLoop && FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            *obj = runLoop;
            return kResultOk;
        }
        return Vst::HostApplication::queryInterface (iid, obj);
    }
    // Counts references starting at 1 for the creator and deletes itself at zero. A leaked
    // reference therefore leaves the object alive for the sanitizer build to report.
    uint32 PLUGIN_API addRef () override { return uint32 (++references); }
    uint32 PLUGIN_API release () override
    {
        const int left = --references;
        if (left == 0)
            delete this;
        return uint32 (left);
    }

    Vst::IDataExchangeHandler* queue;
    Linux::IRunLoop* runLoop;
    std::atomic<int> references {1};
};

} // namespace vst3test
