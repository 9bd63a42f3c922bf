#pragma once
// Processor-to-controller data exchange: DataExchangeHandler (processor side) and
// DataExchangeReceiverHandler (controller side).
//
// Two transports, chosen when the queue opens:
// - the host's queue, when the host context given to initialize answers IDataExchangeHandler;
// - else messages to the connected peer: "DataExchangeQueueOpened" (attributes "UserContextID",
//   "BlockSize"), one "DataExchange" per block ("UserContextID", "Data" = the whole block) and
//   "DataExchangeQueueClosed" ("UserContextID"). These are sent by a 1 ms Timer, so on the host's
//   UI thread, never on the thread that calls onActivate/onDeactivate or process. The timer runs
//   on the module's run loop (Linux::ModuleRunLoop): without any run loop nothing is sent, and all
//   that is lost is display blocks (process finds no free block and sends nothing).
//
// Real time, message transport: the blocks are allocated when a queue first opens with a given
// configuration and kept across later close/reopen cycles with the same configuration, so a
// reactivation (Ardour reactivates on its audio thread after an export) allocates nothing.
// Blocks move between the audio side and the timer through wait-free single-producer/
// single-consumer queues; getCurrentOrNewBlock, sendCurrentBlock, discardCurrentBlock,
// onDeactivate, and onActivate with an unchanged configuration never allocate, lock or send.
// Memory of an earlier configuration is kept until onDisconnect or destruction.

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstdataexchange.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <functional>
#include <memory>

namespace Steinberg {
namespace Vst {

class DataExchangeHandler
{
public:
    struct Config
    {
        /// Bytes per block.
        uint32 blockSize {0};
        /// Number of blocks in the queue.
        uint32 numBlocks {0};
        /// Alignment of each block in bytes; 0 = platform default, rounded up to a power of two.
        uint32 alignment {32};
        DataExchangeUserContextID userContextID {0};
    };

    /// Fills the configuration for a set-up; false = open no queue.
    using ConfigCallback = std::function<bool (Config& config, const ProcessSetup& setup)>;

    DataExchangeHandler (IAudioProcessor* processor, ConfigCallback&& callback);
    DataExchangeHandler (IAudioProcessor* processor, const ConfigCallback& callback);
    ~DataExchangeHandler () noexcept;

    DataExchangeHandler (const DataExchangeHandler&) = delete;
    DataExchangeHandler& operator= (const DataExchangeHandler&) = delete;

    /// [main thread] From connect: remembers the peer and the host context given to initialize
    /// and asks the context for a host queue. Without one it prepares the message transport
    /// (creates its timer here, on the main thread).
    void onConnect (IConnectionPoint* other, FUnknown* hostContext);
    /// [main thread] From disconnect: closes an open queue, stops the timer, frees all blocks and
    /// forgets peer and context.
    void onDisconnect (IConnectionPoint* other);

    /// [main or audio thread] From setActive(true): asks the callback for a configuration and
    /// opens a queue (host queue unless forceUseMessageHandling or the host has none). An open
    /// queue with the same configuration is kept. Never blocks; allocates only for a
    /// configuration the handler has not had before.
    void onActivate (const ProcessSetup& setup, bool forceUseMessageHandling = false);
    /// [main or audio thread] From setActive(false): closes the queue. A block still held is
    /// discarded. Never blocks or allocates.
    void onDeactivate ();

    /// [audio thread] The held block, or a newly locked one; a block with blockID
    /// InvalidDataExchangeBlockID (and null data) when disabled, no queue is open or none is free.
    DataExchangeBlock getCurrentOrNewBlock ();
    /// [audio thread] Hands the held block to the controller. True when nothing was held.
    bool sendCurrentBlock ();
    /// [audio thread] Returns the held block unsent. True when nothing was held.
    bool discardCurrentBlock ();

    /// [any thread] While disabled getCurrentOrNewBlock gives no block.
    void enable (bool state);
    bool isEnabled () const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

inline bool operator== (const DataExchangeHandler::Config& a, const DataExchangeHandler::Config& b)
{
    return a.blockSize == b.blockSize && a.numBlocks == b.numBlocks && a.alignment == b.alignment &&
           a.userContextID == b.userContextID;
}

inline bool operator!= (const DataExchangeHandler::Config& a, const DataExchangeHandler::Config& b)
{
    return !(a == b);
}

inline bool operator== (const DataExchangeBlock& a, const DataExchangeBlock& b)
{
    return a.data == b.data && a.size == b.size && a.blockID == b.blockID;
}

inline bool operator!= (const DataExchangeBlock& a, const DataExchangeBlock& b) { return !(a == b); }

/// Controller side of the message transport: turns the handler's messages into
/// IDataExchangeReceiver calls.
class DataExchangeReceiverHandler
{
public:
    /// receiver is not reference counted; it must outlive this handler (it is usually the owner).
    explicit DataExchangeReceiverHandler (IDataExchangeReceiver* receiver);

    /// [UI thread, or whichever thread notify comes on] True when the message was one of the
    /// three exchange messages with all its attributes and was passed on; false otherwise
    /// (null message, other id, missing attribute, no receiver).
    bool onMessage (IMessage* message);

private:
    IDataExchangeReceiver* receiver;
};

} // namespace Vst
} // namespace Steinberg
