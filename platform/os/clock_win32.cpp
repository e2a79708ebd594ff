// Tick count and sleep on Windows.
#include "platform/os/platform_services.h"

#include <windows.h>

namespace tapestrine::os::platform {

uint32_t tickCountMs() noexcept {
    return GetTickCount();
}

// GetTickCount is already the count as of the last timer tick.
uint32_t coarseTickCountMs() noexcept {
    return GetTickCount();
}

void sleepMs(uint32_t ms) {
    Sleep(ms);
}

}  // namespace tapestrine::os::platform
