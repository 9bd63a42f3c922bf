#pragma once
// A wait-free single-producer/single-consumer queue of block indices with a fixed capacity,
// sized once before the two sides start. push and pop never allocate or lock.

#include <atomic>
#include <cstdint>
#include <memory>

namespace Steinberg {
namespace Vst {

class BlockIndexQueue
{
public:
    /// [main thread] Room for capacity indices; allocates.
    explicit BlockIndexQueue (uint32_t capacity)
    : size (capacity + 1), slots (new uint32_t[capacity + 1] ())
    {
    }

    /// [producer thread] False when full.
    bool push (uint32_t index)
    {
        const uint32_t tail = writePos.load (std::memory_order_relaxed);
        const uint32_t next = advance (tail);
        if (next == readPos.load (std::memory_order_acquire))
            return false;
        slots[tail] = index;
        writePos.store (next, std::memory_order_release);
        return true;
    }

    /// [consumer thread] False when empty.
    bool pop (uint32_t& index)
    {
        const uint32_t head = readPos.load (std::memory_order_relaxed);
        if (head == writePos.load (std::memory_order_acquire))
            return false;
        index = slots[head];
        readPos.store (advance (head), std::memory_order_release);
        return true;
    }

private:
    uint32_t advance (uint32_t pos) const { return pos + 1 == size ? 0 : pos + 1; }

    const uint32_t size;
    std::unique_ptr<uint32_t[]> slots;
    std::atomic<uint32_t> writePos {0};
    std::atomic<uint32_t> readPos {0};
};

} // namespace Vst
} // namespace Steinberg
