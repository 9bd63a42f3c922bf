#pragma once
// Memory streams for state tests: the SDK's MemoryStream for the good path, and a stream that
// fails (kResultFalse, the bytes up to the limit moved) once a byte budget is used up, as a
// full disk or a broken pipe would.

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/smartpointer.h"
#include "public.sdk/source/common/memorystream.h"

#include <atomic>
#include <vector>

namespace vmeqhost {

class LimitedStream : public Steinberg::IBStream
{
public:
    /// An empty stream that moves at most byteLimit bytes in reads and writes together.
    explicit LimitedStream (Steinberg::int64 byteLimit);
    /// A stream holding data, positioned at its start.
    LimitedStream (std::vector<char> data, Steinberg::int64 byteLimit);

    const std::vector<char>& data () const { return bytes; }
    /// Bytes moved so far by read and write.
    Steinberg::int64 bytesMoved () const { return moved; }

    //--- IBStream [main thread]
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef () override;
    Steinberg::uint32 PLUGIN_API release () override;

private:
    virtual ~LimitedStream () = default;

    std::vector<char> bytes;
    Steinberg::int64 cursor = 0;
    Steinberg::int64 limit;
    Steinberg::int64 moved = 0;
    std::atomic<Steinberg::uint32> refs {1};
};

/// A MemoryStream holding a copy of data, positioned at its start. [any thread]
Steinberg::IPtr<Steinberg::MemoryStream> streamWith (const std::vector<char>& data);
/// Everything a MemoryStream holds (its whole size, wherever its cursor is). [any thread]
std::vector<char> bytesOf (const Steinberg::MemoryStream& stream);

} // namespace vmeqhost
