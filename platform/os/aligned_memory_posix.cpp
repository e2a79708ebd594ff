// Aligned allocation on Linux.
#include "platform/os/aligned_memory.h"
#include "platform/os/platform_services.h"

#include <cstdlib>

namespace tapestrine::os::platform {

void* alignedAlloc(std::size_t bytes) noexcept {
    void* block = nullptr;
    // posix_memalign reports failure by its return code; 16 is a power of two and a multiple of
    // sizeof(void*), as it requires.
    return posix_memalign(&block, kBufferAlignment, bytes) == 0 ? block : nullptr;
}

void alignedFree(void* block) noexcept {
    // Blocks from posix_memalign go back through plain free.
    std::free(block);
}

}  // namespace tapestrine::os::platform
