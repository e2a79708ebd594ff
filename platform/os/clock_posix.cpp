// Tick count and sleep on Linux: the monotonic clock, so changes of the wall clock do not jump it.
#include "platform/os/platform_services.h"

#include <cerrno>
#include <ctime>

namespace tapestrine::os::platform {

namespace {

uint32_t millisecondsOf(clockid_t clock) noexcept {
    timespec now{};
    clock_gettime(clock, &now);
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return uint32_t(ms);  // wraps like GetTickCount
}

}  // namespace

uint32_t tickCountMs() noexcept {
    return millisecondsOf(CLOCK_MONOTONIC);
}

// The monotonic clock as of the last timer tick: read from the vDSO's data page alone, never
// through a system call, whatever the machine's clock source.
uint32_t coarseTickCountMs() noexcept {
    return millisecondsOf(CLOCK_MONOTONIC_COARSE);
}

void sleepMs(uint32_t ms) {
    timespec left{time_t(ms / 1000u), long(ms % 1000u) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

}  // namespace tapestrine::os::platform
