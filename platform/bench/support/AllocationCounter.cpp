#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> allocations{0};
constinit thread_local std::uint64_t threadAllocations = 0;

// The release goes through a function the compiler does not inline, so it does not pair the
// malloc inside new with a free it sees.
[[gnu::noinline]] void releaseBlock(void* p) noexcept
{
    std::free(p);
}

} // namespace

std::uint64_t benchsupport::allocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t benchsupport::threadAllocationCount()
{
    return threadAllocations;
}

// Counting replacements of the global allocation functions.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    releaseBlock(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    releaseBlock(p);
}
