// Clock seam.
#include "platform/os/clock.h"

#include "platform/os/platform_services.h"
#include "platform/os/test_seam.h"

namespace tapestrine::os {

namespace {
// Null until a test installs a clock; every call below checks it, so installing or removing one
// takes effect at once.
TestSeam<ClockSource> testClock;
}

uint32_t tickCountMs() noexcept {
    if (ClockSource* clock = testClock.get()) return clock->tickCountMs();
    return platform::tickCountMs();
}

uint32_t coarseTickCountMs() noexcept {
    // A test clock has no coarse reading, so it answers with its single tick count.
    if (ClockSource* clock = testClock.get()) return clock->tickCountMs();
    return platform::coarseTickCountMs();
}

void sleepMs(uint32_t ms) {
    if (ClockSource* clock = testClock.get())
        clock->sleepMs(ms);
    else
        platform::sleepMs(ms);
}

void setClockForTesting(ClockSource* clock) {
    testClock.set(clock);
}

}  // namespace tapestrine::os
