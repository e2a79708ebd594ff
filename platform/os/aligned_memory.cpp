// Aligned allocation with test failure injection.
#include "platform/os/aligned_memory.h"

#include "platform/os/platform_services.h"

#include <atomic>
#include <cstring>

namespace tapestrine::os {

namespace {
// Counts down the allocations left before the injected failure; 0 means no injection.
std::atomic<unsigned> allocationsUntilFailure{0};

// Counts the allocation down; only the call that takes the counter from 1 to 0 fails, so with 3
// stored the third call fails, then injection is off.
bool injectedFailure() noexcept {
    unsigned left = allocationsUntilFailure.load(std::memory_order_relaxed);
    while (left != 0) {
        // On a lost race compare_exchange_weak reloads left, so concurrent callers each use up one
        // count.
        if (allocationsUntilFailure.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return left == 1;
    }
    return false;
}
}  // namespace

void* alignedAlloc(std::size_t bytes) noexcept {
    if (injectedFailure()) return nullptr;
    // Zero bytes become one, so every success is a distinct block that alignedFree accepts.
    return platform::alignedAlloc(bytes == 0 ? 1 : bytes);
}

void* alignedAllocZeroed(std::size_t bytes) noexcept {
    void* block = alignedAlloc(bytes);
    // Zeroes only the bytes asked for; a 0-byte request writes nothing.
    if (block) std::memset(block, 0, bytes);
    return block;
}

void alignedFree(void* block) noexcept {
    if (block) platform::alignedFree(block);
}

// Overwrites any pending count.
void failNthAllocationForTesting(unsigned n) noexcept {
    allocationsUntilFailure.store(n, std::memory_order_relaxed);
}

}  // namespace tapestrine::os
