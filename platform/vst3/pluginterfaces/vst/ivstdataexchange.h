#pragma once
// Data exchange between an audio processor and its edit controller: the host's queue
// (IDataExchangeHandler, a host context interface) and the controller's receiving end
// (IDataExchangeReceiver). Written from the SDK's documented interface; the identifiers
// are those real hosts use, so that a host offering a queue finds ours.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ftypes.h"

#include "pluginterfaces/base/falignpush.h"

namespace Steinberg {
namespace Vst {

class IAudioProcessor;

typedef uint32 DataExchangeQueueID;
typedef uint32 DataExchangeBlockID;
typedef uint32 DataExchangeUserContextID;

static SMTG_CONSTEXPR DataExchangeQueueID InvalidDataExchangeQueueID = kMaxInt32;
static SMTG_CONSTEXPR DataExchangeBlockID InvalidDataExchangeBlockID = kMaxInt32;

struct DataExchangeBlock
{
    /** Start of the block's memory. */
    void* data;
    /** Size of the block's memory in bytes. */
    uint32 size;
    /** Identifier of the block, InvalidDataExchangeBlockID when the block holds nothing. */
    DataExchangeBlockID blockID;
};

/** Host side of the exchange: queues of blocks from the processor to the controller.
    The processor finds it by querying the host context that initialize received. */
class IDataExchangeHandler : public FUnknown
{
public:
    /** [main thread] while initialized, connected and not active. */
    virtual tresult PLUGIN_API openQueue (IAudioProcessor* processor, uint32 blockSize,
                                          uint32 numBlocks, uint32 alignment,
                                          DataExchangeUserContextID userContextID,
                                          DataExchangeQueueID* outID) = 0;
    /** [main thread] while not active. Blocks still locked become invalid. */
    virtual tresult PLUGIN_API closeQueue (DataExchangeQueueID queueID) = 0;
    /** [audio thread] inside process only. kOutOfMemory when every block is locked. */
    virtual tresult PLUGIN_API lockBlock (DataExchangeQueueID queueId, DataExchangeBlock* block) = 0;
    /** [audio thread] inside process only. sendToController false discards the block. */
    virtual tresult PLUGIN_API freeBlock (DataExchangeQueueID queueId, DataExchangeBlockID blockID,
                                          TBool sendToController) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID (IDataExchangeHandler, 0x36D551BD, 0x6FF54F08, 0xB48E830D, 0x8BD5A03B)

/** Controller side of the exchange. The host finds it by querying the edit controller. */
class IDataExchangeReceiver : public FUnknown
{
public:
    /** [main thread] A queue was opened; set dispatchOnBackgroundThread to get blocks off
        the main thread (it starts false). */
    virtual void PLUGIN_API queueOpened (DataExchangeUserContextID userContextID, uint32 blockSize,
                                         TBool& dispatchOnBackgroundThread) = 0;
    /** [main thread] */
    virtual void PLUGIN_API queueClosed (DataExchangeUserContextID userContextID) = 0;
    /** [main or background thread] Block memory is valid only during the call. */
    virtual void PLUGIN_API onDataExchangeBlocksReceived (DataExchangeUserContextID userContextID,
                                                          uint32 numBlocks, DataExchangeBlock* blocks,
                                                          TBool onBackgroundThread) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID (IDataExchangeReceiver, 0x45A759DC, 0x84FA4907, 0xABCB6175, 0x2FC786B6)

} // namespace Vst
} // namespace Steinberg

#include "pluginterfaces/base/falignpop.h"
