#pragma once
// Counts heap allocations made through operator new in this test binary (all forms), so a
// test can show that a real-time path allocates nothing.

#include <atomic>
#include <cstddef>

namespace vst3test {

std::size_t allocationCount ();
/// Allocations made by the calling thread.
std::size_t threadAllocationCount ();

/// Allocations between construction and count().
class AllocationScope
{
public:
    AllocationScope () : start (allocationCount ()) {}
    std::size_t count () const { return allocationCount () - start; }

private:
    std::size_t start;
};

} // namespace vst3test
