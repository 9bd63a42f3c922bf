/*
 * Turns the three messages DataExchangeHandler sends into IDataExchangeReceiver calls, matching
 * each by message id. A block message becomes one block handed over on the calling thread; opened
 * and closed messages become queueOpened and queueClosed. Each message must carry all of its
 * attributes, or it is refused without any call.
 */
#include "public.sdk/source/vst/utility/dataexchange.h"

#include "pluginterfaces/base/funknown.h"
#include "public.sdk/source/vst/utility/dataexchangemessages.h"

namespace Steinberg {
namespace Vst {

using namespace DataExchangeMessages;

DataExchangeReceiverHandler::DataExchangeReceiverHandler (IDataExchangeReceiver* receiver)
: receiver (receiver)
{
}

bool DataExchangeReceiverHandler::onMessage (IMessage* message)
{
    if (!message || !receiver)
        return false;
    const char* id = message->getMessageID ();
    IAttributeList* attributes = message->getAttributes ();
    if (!id || !attributes)
        return false;

    int64 userContextID = 0;
    // Both attributes must be present; a block with only data or only a context id is refused.
    if (FIDStringsEqual (id, kBlock))
    {
        const void* data = nullptr;
        uint32 size = 0;
        if (attributes->getBinary (kData, data, size) != kResultTrue ||
            attributes->getInt (kUserContextID, userContextID) != kResultTrue)
            return false;
        // Size is the attribute's size, the whole block; the block id is always 0.
        DataExchangeBlock block {const_cast<void*> (data), size, 0};
        // One block per call, with false as the last argument; the int64 context id is narrowed by
        // static_cast.
        receiver->onDataExchangeBlocksReceived (static_cast<DataExchangeUserContextID> (userContextID),
                                                1, &block, false);
        return true;
    }
    if (FIDStringsEqual (id, kQueueOpened))
    {
        int64 blockSize = 0;
        if (attributes->getInt (kUserContextID, userContextID) != kResultTrue ||
            attributes->getInt (kBlockSize, blockSize) != kResultTrue)
            return false;
        // The value queueOpened may write back is never read.
        TBool dispatchOnBackgroundThread = false; // blocks always come on the notify thread
        receiver->queueOpened (static_cast<DataExchangeUserContextID> (userContextID),
                               static_cast<uint32> (blockSize), dispatchOnBackgroundThread);
        return true;
    }
    if (FIDStringsEqual (id, kQueueClosed))
    {
        if (attributes->getInt (kUserContextID, userContextID) != kResultTrue)
            return false;
        receiver->queueClosed (static_cast<DataExchangeUserContextID> (userContextID));
        return true;
    }
    // Any other id returns false so the caller can handle the message itself.
    return false;
}

} // namespace Vst
} // namespace Steinberg
