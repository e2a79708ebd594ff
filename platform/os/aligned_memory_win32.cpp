// Aligned allocation on Windows: blocks from _aligned_malloc must go back through _aligned_free.
#include "platform/os/aligned_memory.h"
#include "platform/os/platform_services.h"

#include <malloc.h>

namespace tapestrine::os::platform {

void* alignedAlloc(std::size_t bytes) noexcept {
    return _aligned_malloc(bytes, kBufferAlignment);
}

void alignedFree(void* block) noexcept {
    _aligned_free(block);
}

}  // namespace tapestrine::os::platform
