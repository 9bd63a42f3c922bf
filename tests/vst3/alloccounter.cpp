/*
 * Replaces the global operator new and delete overloads so each allocation in the test binary
 * passes through allocate, which bumps a process-wide atomic counter and the calling thread's
 * counter before getting memory. Requests at or below fundamental alignment come from malloc and
 * over-aligned ones from posix_memalign, and every delete form releases with std::free, so both
 * paths must yield memory that free accepts. The counters only grow, so callers measure a span by
 * subtracting an earlier reading.
 */
#include "alloccounter.h"

#include <cstdlib>
#include <new>

namespace {
// Relaxed ordering is enough because the value is only a tally and orders no other memory.
std::atomic<std::size_t> allocations {0};
// Per-thread, so it needs no atomics and is unaffected by allocations on other threads.
thread_local std::size_t threadAllocations = 0;

void* allocate (std::size_t size, std::size_t alignment)
{
    // Counted before allocating, so a failed request still adds one.
    allocations.fetch_add (1, std::memory_order_relaxed);
    ++threadAllocations;
    // A zero-byte request becomes one byte, so malloc does not return null for it, which the
    // throwing forms would turn into bad_alloc.
    if (size == 0)
        size = 1;
    // The plain forms pass alignment 0 and so always land here; malloc already meets fundamental
    // alignment.
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);
    void* p = nullptr;
    // posix_memalign reports failure by a nonzero return, mapped here to nullptr so the throwing
    // overloads can raise bad_alloc and the nothrow ones return null.
    return posix_memalign (&p, alignment, size) == 0 ? p : nullptr;
}
} // namespace

std::size_t vst3test::allocationCount () { return allocations.load (std::memory_order_relaxed); }
std::size_t vst3test::threadAllocationCount () { return threadAllocations; }

void* operator new (std::size_t size)
{
    if (void* p = allocate (size, 0))
        return p;
    throw std::bad_alloc ();
}
// Delegating means an array allocation is counted once, not twice.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t a)
{
    if (void* p = allocate (size, std::size_t (a)))
        return p;
    throw std::bad_alloc ();
}
void* operator new[] (std::size_t size, std::align_val_t a) { return operator new (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, std::size_t (a));
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, std::size_t (a));
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
// The sized and aligned delete forms ignore their extra arguments, since free needs only the
// pointer.
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
