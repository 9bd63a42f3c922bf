/*
 * Implements an IBStream over a byte vector whose reads and writes draw on one shared byte budget,
 * so that a state test can make a stream fail partway through. It also has helpers that fill the
 * SDK's MemoryStream and read it back. The cursor and the budget counter `moved` are kept apart:
 * seek moves the cursor freely but never gives budget back, and each read or write is charged only
 * the bytes it actually moves. The object starts with one reference and deletes itself when
 * release brings the count to zero.
 */
#include "host/limitedstream.h"

#include "host/hostowned.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace vmeqhost {

LimitedStream::LimitedStream (int64 byteLimit) : limit (byteLimit) {}

LimitedStream::LimitedStream (std::vector<char> data, int64 byteLimit) : bytes (std::move (data)), limit (byteLimit) {}

tresult PLUGIN_API LimitedStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    // A read moves the fewest of three amounts: the bytes asked for, the bytes after the cursor,
    // and the bytes left in the budget; e.g. limit 10 with 8 moved, asking for 5 with 20
    // available, moves 2.
    int64 available = std::max<int64> (0, static_cast<int64> (bytes.size ()) - cursor);
    int64 budget = std::max<int64> (0, limit - moved);
    int64 count = std::min<int64> ({static_cast<int64> (numBytes), available, budget});
    if (count > 0)
        std::memcpy (buffer, bytes.data () + cursor, static_cast<size_t> (count));
    cursor += count;
    moved += count;
    if (numBytesRead)
        *numBytesRead = static_cast<int32> (count);
    // Past the budget the stream is broken; at the end of the data it is merely short.
    return (count < numBytes && count == budget) ? kResultFalse : kResultOk;
}

tresult PLUGIN_API LimitedStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    int64 budget = std::max<int64> (0, limit - moved);
    int64 count = std::min<int64> (numBytes, budget);
    // Writing past the end, or after a seek beyond it, grows the vector and fills any gap with
    // zero bytes.
    if (cursor + count > static_cast<int64> (bytes.size ()))
        bytes.resize (static_cast<size_t> (cursor + count));
    if (count > 0)
        std::memcpy (bytes.data () + cursor, buffer, static_cast<size_t> (count));
    cursor += count;
    moved += count;
    if (numBytesWritten)
        *numBytesWritten = static_cast<int32> (count);
    // A write cut short by the budget returns kResultFalse, and the bytes that fit are already
    // stored.
    return count < numBytes ? kResultFalse : kResultOk;
}

tresult PLUGIN_API LimitedStream::seek (int64 pos, int32 mode, int64* result)
{
    // An unknown mode gives base -1, so the call is refused. A position past the end is accepted,
    // and reads from there find nothing available.
    int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? cursor : mode == kIBSeekEnd ? static_cast<int64> (bytes.size ()) : -1;
    if (base < 0 || base + pos < 0)
        return kInvalidArgument;
    cursor = base + pos;
    if (result)
        *result = cursor;
    return kResultOk;
}

tresult PLUGIN_API LimitedStream::tell (int64* pos)
{
    if (!pos)
        return kInvalidArgument;
    *pos = cursor;
    return kResultOk;
}

tresult PLUGIN_API LimitedStream::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // Answers both IBStream and FUnknown with the same IBStream pointer, adding one reference.
    if (answerInterface<IBStream> (iid, IBStream_iid, this, obj) || answerInterface<IBStream> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

uint32 PLUGIN_API LimitedStream::addRef () { return ++refs; }

uint32 PLUGIN_API LimitedStream::release ()
{
    // Because the object deletes itself at zero it must be made with new; the private destructor
    // keeps it off the stack.
    uint32 left = --refs;
    if (left == 0)
        delete this;
    return left;
}

IPtr<MemoryStream> streamWith (const std::vector<char>& data)
{
    // owned takes over the reference that new gave, so the returned pointer holds the only one.
    auto stream = owned (new MemoryStream);
    if (!data.empty ())
        stream->write (const_cast<char*> (data.data ()), static_cast<int32> (data.size ()), nullptr);
    // Rewinds so that the first read sees the first byte of data.
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    return stream;
}

std::vector<char> bytesOf (const MemoryStream& stream)
{
    const char* data = stream.getData ();
    auto size = static_cast<size_t> (stream.getSize ());
    // A stream with no buffer gives an empty vector instead of copying from null.
    return data ? std::vector<char> (data, data + size) : std::vector<char> ();
}

} // namespace vmeqhost
