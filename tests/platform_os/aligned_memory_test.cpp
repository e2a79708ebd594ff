// Aligned blocks for SSE buffers and the failure injection the effect's out-of-memory paths rely on.
#include "platform/os/aligned_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

TEST(AlignedMemory, BlocksAreAlignedWritableAndZeroedWhenAsked) {
    // Sizes cover zero, odd lengths, lengths off the alignment and one mebibyte; even zero bytes
    // must give a non-null block.
    for (size_t bytes : {size_t(0), size_t(1), size_t(3), size_t(16), size_t(17), size_t(1000), size_t(1) << 20}) {
        // Dirty the heap first so a zeroed block cannot pass by luck of a fresh page.
        void* dirty = alignedAlloc(bytes);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xAB, bytes);
        alignedFree(dirty);

        void* plain = alignedAlloc(bytes);
        void* zeroed = alignedAllocZeroed(bytes);
        ASSERT_NE(plain, nullptr) << bytes;
        ASSERT_NE(zeroed, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(plain) % kBufferAlignment, 0u) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(zeroed) % kBufferAlignment, 0u) << bytes;
        // Writing the full length checks that the plain block is usable to its end.
        std::memset(plain, 0x5A, bytes);
        const auto* z = static_cast<const uint8_t*>(zeroed);
        EXPECT_TRUE(std::all_of(z, z + bytes, [](uint8_t b) { return b == 0; })) << bytes;
        alignedFree(plain);
        alignedFree(zeroed);
    }
    // Freeing null must be a no-op.
    alignedFree(nullptr);
}

TEST(AlignedMemory, InjectedFailureHitsExactlyTheNthAllocationOnce) {
    // Both allocators share one count: indices 0 and 2 call alignedAlloc, indices 1 and 3 call
    // alignedAllocZeroed, so the third call (index 2) fails and the count does not fail again.
    failNthAllocationForTesting(3);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(i % 2 ? alignedAllocZeroed(64) : alignedAlloc(64));
    EXPECT_NE(blocks[0], nullptr);
    EXPECT_NE(blocks[1], nullptr);
    EXPECT_EQ(blocks[2], nullptr);
    EXPECT_NE(blocks[3], nullptr);
    EXPECT_NE(blocks[4], nullptr);
    // Includes the null block from the failed call, which alignedFree accepts.
    for (void* block : blocks) alignedFree(block);

    failNthAllocationForTesting(1);
    // Arming 1 and then 0 before any allocation shows that 0 cancels the pending failure.
    failNthAllocationForTesting(0);
    void* block = alignedAlloc(8);
    EXPECT_NE(block, nullptr) << "0 switches the injection off";
    alignedFree(block);
}

}  // namespace
