// process never allocates or locks, on either exchange transport. This binary replaces the
// global allocation functions and pthread_mutex_lock to count calls made while armed on the
// arming thread.

#include "tests/processor/exchangehost.h"
#include "tests/processor/signalfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// The sanitizer build keeps its own allocator and interceptors: nothing is replaced there and
// the counting tests are skipped.
#if defined(__SANITIZE_ADDRESS__)
#define VMEQ_COUNTING 0
#else
// Set to 1 in ordinary builds; the replacement functions below are compiled only then.
#define VMEQ_COUNTING 1
#endif

namespace {

// Counting happens only while armed is set, and only on armedThread. Calls from other threads,
// such as the run loop's, are never counted.
std::atomic<bool> armed {false};
pthread_t armedThread;
std::atomic<long> allocations {0};
std::atomic<long> locks {0};

// Has no callers in the sanitizer build, where the replacements are left out.
[[maybe_unused]] void noteAllocation ()
{
    if (armed.load (std::memory_order_relaxed) && pthread_equal (pthread_self (), armedThread))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Resets both counters, records the current thread, then arms. armedThread is written before armed
// becomes true. The destructor disarms, so counts cover exactly the scope of an Armed object.
struct Armed
{
    Armed ()
    {
        allocations = 0;
        locks = 0;
        armedThread = pthread_self ();
        armed = true;
    }
    ~Armed () { armed = false; }
};

} // namespace

#if VMEQ_COUNTING
namespace {
// Every delete form ends here; freeing memory is never counted.
__attribute__ ((noinline)) void releaseMemory (void* p) { std::free (p); }
} // namespace

// A zero size is raised to 1 so the result is a distinct non-null pointer. On failure this form
// throws std::bad_alloc, as the standard requires.
void* operator new (size_t size)
{
    noteAllocation ();
    if (void* p = std::malloc (size ? size : 1))
        return p;
    throw std::bad_alloc ();
}
void* operator new[] (size_t size) { return operator new (size); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation ();
    return std::malloc (size ? size : 1);
}
void* operator new[] (size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
// The size is rounded up to a multiple of the alignment, as aligned_alloc requires. Size 100 with
// alignment 64 becomes 128.
void* operator new (size_t size, std::align_val_t align)
{
    noteAllocation ();
    const size_t a = static_cast<size_t> (align);
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc ();
}
void* operator new[] (size_t size, std::align_val_t align) { return operator new (size, align); }
void operator delete (void* p) noexcept { releaseMemory (p); }
void operator delete[] (void* p) noexcept { releaseMemory (p); }
void operator delete (void* p, size_t) noexcept { releaseMemory (p); }
void operator delete[] (void* p, size_t) noexcept { releaseMemory (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseMemory (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseMemory (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { releaseMemory (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { releaseMemory (p); }

// malloc and friends too (PFFFT, the SDK's C code).
extern "C" {
// glibc's internal entry points. Forwarding to them keeps the replaced malloc from calling itself.
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

// std::malloc resolves to this function, so each operator new call is counted twice: once in new
// and once here. The self-test therefore checks a lower bound rather than an exact count.
void* malloc (size_t size)
{
    noteAllocation ();
    return __libc_malloc (size);
}
void* calloc (size_t n, size_t size)
{
    noteAllocation ();
    return __libc_calloc (n, size);
}
void* realloc (void* p, size_t size)
{
    noteAllocation ();
    return __libc_realloc (p, size);
}
void* aligned_alloc (size_t align, size_t size)
{
    noteAllocation ();
    return __libc_memalign (align, size);
}
int posix_memalign (void** out, size_t align, size_t size)
{
    noteAllocation ();
    *out = __libc_memalign (align, size);
    return *out ? 0 : 12; // ENOMEM
}
// Not counted, like the delete forms.
void free (void* p) { __libc_free (p); }
}

namespace {
using LockFunction = int (*) (pthread_mutex_t*);
// Resolved with RTLD_NEXT, which finds the next definition after this binary's own wrapper. The
// lookup runs in the constructor of the static resolveLocks object.
LockFunction realLock = nullptr;
LockFunction realTryLock = nullptr;
struct ResolveLocks
{
    ResolveLocks ()
    {
        realLock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realTryLock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    }
} resolveLocks;

void noteLock ()
{
    if (armed.load (std::memory_order_relaxed) && pthread_equal (pthread_self (), armedThread))
        locks.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// Only lock and trylock are wrapped; unlocking is not counted. One lock/unlock pair in the
// self-test therefore gives exactly 1.
extern "C" int pthread_mutex_lock (pthread_mutex_t* m)
{
    noteLock ();
    return realLock (m);
}
extern "C" int pthread_mutex_trylock (pthread_mutex_t* m)
{
    noteLock ();
    return realTryLock (m);
}
#endif // VMEQ_COUNTING

namespace tolvane::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// The counters themselves work: an allocation and a lock while armed are seen.
TEST (RealTime, CountersSeeAllocationsAndLocks)
{
    if (!VMEQ_COUNTING)
        GTEST_SKIP () << "allocation counting needs the plain allocator (sanitizer build)";
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    long seenAllocations, seenLocks;
    {
        Armed a;
        auto* v = new std::vector<int> (100);
        delete v;
        pthread_mutex_lock (&m);
        pthread_mutex_unlock (&m);
        // Read inside the armed scope, before the destructor disarms the counters.
        seenAllocations = allocations;
        seenLocks = locks;
    }
    EXPECT_GE (seenAllocations, 2);
    EXPECT_EQ (seenLocks, 1);
}

// How the processor's outgoing data reaches peer: through the host's data exchange queue, or
// through the connection alone.
enum class Transport { hostQueue, messages };

class ProcessIsRealTimeSafe : public ::testing::TestWithParam<Transport> {};

TEST_P (ProcessIsRealTimeSafe, NoAllocationNoLock)
{
    if (!VMEQ_COUNTING)
        GTEST_SKIP () << "allocation counting needs the plain allocator (sanitizer build)";
    ModuleRunLoopLease runLoop;
    vmeqhost::DataExchangeQueue queue;
    vmeqhost::HostContext context;
    PeerConnection peer;
    // With hostQueue, the context carries the queue and the queue delivers into peer.received.
    // With messages, no queue is installed, and peer.received is still expected to fill.
    if (GetParam () == Transport::hostQueue)
    {
        context.setDataExchangeQueue (&queue);
        queue.setReceiver (&peer.received);
    }
    for (double rate : {44100.0, 96000.0})
    {
        ProcessorRef p;
        ASSERT_EQ (p->initialize (static_cast<Vst::IHostApplication*> (&context)), kResultOk);
        ASSERT_EQ (p->connect (&peer), kResultOk);
        auto setup = makeSetup (rate, 1024, kSample32);
        p->setupProcessing (setup);
        p->setActive (true);

        PathValues v = mixedBandsA ();
        AudioBlock<float> block (2, 1024);
        for (auto& ch : block.in)
            for (size_t s = 0; s < ch.size (); ++s)
                ch[s] = 0.3f * std::sin (0.01f * static_cast<float> (s));
        // A 64-bit block of 333 zero samples with no silence flags, processed alongside the 32-bit
        // block after a 32-bit set-up.
        AudioBlock<double> wide (2, 333);
        long seenAllocations = 0, seenLocks = 0;
        // The 40 blocks vary the conditions. Bypass is on at i = 3, 10, 17, ... Band 2's type
        // steps through 0, 1/6, ... up to 1. Both channels are flagged silent at i = 4, 13, 22 and
        // 31. A NaN sample appears when i % 5 == 2.
        for (int i = 0; i < 40; ++i)
        {
            v.bypass = i % 7 == 3;
            v.bands[2].type = (i % 7) / 6.0;
            ParamChanges changes;
            fillChanges (changes, v);       // built before arming: the host owns this memory
            block.data.inputParameterChanges = &changes;
            block.inBus.silenceFlags = i % 9 == 4 ? 3 : 0;
            // Now and then a NaN from the host: the blocks that recover from it are real-time too.
            block.in[0][100] = i % 5 == 2 ? std::nanf ("") : 0.3f * std::sin (1.0f);
            wide.data.inputParameterChanges = &changes;
            {
                // Only the two process calls run while armed. Armed resets the counters, so each
                // iteration's counts are added to the running totals.
                Armed a;
                p->process (block.data);
                p->process (wide.data);
                seenAllocations += allocations;
                seenLocks += locks;
            }
            // Every third block, pending data is delivered outside the armed scope, so delivery's
            // own allocations are not counted.
            if (i % 3 == 0)
            {
                queue.pump ();
                runLoop.pump ();
            }
        }
        EXPECT_EQ (seenAllocations, 0) << "at " << rate;
        EXPECT_EQ (seenLocks, 0) << "at " << rate;
        // Requires that data actually reached the peer during the run, not only that nothing
        // allocated or locked.
        EXPECT_GT (peer.received.blocks.size (), 5u);
        p->setActive (false);
        p->disconnect (&peer);
        p->terminate ();
    }
}

INSTANTIATE_TEST_SUITE_P (Transports, ProcessIsRealTimeSafe,
                          ::testing::Values (Transport::hostQueue, Transport::messages),
                          [] (const ::testing::TestParamInfo<Transport>& info) {
                              // Gives each instantiation a readable suffix in the test name.
                              return info.param == Transport::hostQueue ? "HostQueue" : "Messages";
                          });

} // namespace
} // namespace tolvane::test
