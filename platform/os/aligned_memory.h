// 16-byte aligned heap blocks for the DSP buffers (SSE loads and stores need the alignment).
//
// Callers: the effect's constructor, setSampleRate and resume, never the audio thread.
// Failures answer nullptr; nothing throws. Tests can make a chosen allocation fail to reach the
// callers' out-of-memory paths.
#pragma once

#include <cstddef>

namespace tapestrine::os {

constexpr std::size_t kBufferAlignment = 16;

// nullptr on failure; a request of 0 bytes still gives a valid, freeable block.
void* alignedAlloc(std::size_t bytes) noexcept;
// Same, with the block filled with zero bytes.
void* alignedAllocZeroed(std::size_t bytes) noexcept;
// Frees a block from either function; nullptr is allowed.
void alignedFree(void* block) noexcept;

// The nth allocation from now fails (1 = the next one), once; 0 switches the injection off.
void failNthAllocationForTesting(unsigned n) noexcept;

}  // namespace tapestrine::os
