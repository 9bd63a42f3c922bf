// Replaces the global allocation functions of the host's test binary with counting ones (in a
// file of their own, so that no caller inlines them).

#include "allocationcount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations {0};
} // namespace

long allocationCount () { return allocations.load (); }

void* operator new (std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc (size ? size : 1))
        return memory;
    throw std::bad_alloc ();
}
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
