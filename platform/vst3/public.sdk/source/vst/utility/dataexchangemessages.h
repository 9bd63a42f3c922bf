#pragma once
// Message and attribute names of the data exchange's message transport, shared by the sender
// (DataExchangeHandler) and the receiver (DataExchangeReceiverHandler).

namespace Steinberg {
namespace Vst {
namespace DataExchangeMessages {

constexpr const char* kQueueOpened = "DataExchangeQueueOpened";
constexpr const char* kBlock = "DataExchange";
constexpr const char* kQueueClosed = "DataExchangeQueueClosed";

constexpr const char* kUserContextID = "UserContextID"; ///< int, every message
constexpr const char* kBlockSize = "BlockSize";         ///< int, kQueueOpened
constexpr const char* kData = "Data";                   ///< binary, kBlock: the whole block

} // namespace DataExchangeMessages
} // namespace Vst
} // namespace Steinberg
