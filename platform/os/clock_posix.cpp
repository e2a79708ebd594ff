// Tick count and sleep on Linux: the monotonic clock, so changes of the wall clock do not jump it.
#include "platform/os/platform_services.h"

#include <cerrno>
#include <ctime>

namespace tapestrine::os::platform {

uint32_t tickCountMs() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return uint32_t(ms);  // wraps like GetTickCount
}

void sleepMs(uint32_t ms) {
    timespec left{time_t(ms / 1000u), long(ms % 1000u) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

}  // namespace tapestrine::os::platform
