// Clock seam.
#include "platform/os/clock.h"

#include "platform/os/platform_services.h"

#include <atomic>

namespace tapestrine::os {

namespace {
std::atomic<ClockSource*> testClock{nullptr};
}

uint32_t tickCountMs() noexcept {
    if (ClockSource* clock = testClock.load(std::memory_order_acquire))
        return clock->tickCountMs();
    return platform::tickCountMs();
}

void sleepMs(uint32_t ms) {
    if (ClockSource* clock = testClock.load(std::memory_order_acquire))
        clock->sleepMs(ms);
    else
        platform::sleepMs(ms);
}

void setClockForTesting(ClockSource* clock) { testClock.store(clock, std::memory_order_release); }

}  // namespace tapestrine::os
