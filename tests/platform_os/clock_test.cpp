// Tick count: elapsed-time tests must survive the 32-bit wrap, and the test clock must replace the
// system clock without real waiting.
#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

using namespace tapestrine::os;

namespace {

TEST(Clock, ElapsedTestIsCorrectAcrossTheWrap) {
    struct Case {
        uint32_t now, stamp, limit;
        bool expected;
    } cases[] = {
        {2000, 0, 2000, false},
        {2001, 0, 2000, true},
        {5, 0xFFFFFFF0u, 20, true},  // 21 ms passed across the wrap
        {5, 0xFFFFFFF0u, 21, false},
        {0x7FF, 0xFFFFF830u, 2000, true},  // 4047 ms across the wrap; a signed compare would fail
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ticksElapsedMoreThan(c.now, c.stamp, c.limit), c.expected) << c.now << " - " << c.stamp;
    EXPECT_EQ(ticksSince(3, 0xFFFFFFFFu), 4u);
}

TEST(Clock, TestClockReplacesTheSystemClockAndSleepDoesNotWait) {
    ManualClock manual(0xFFFFFF00u);
    setClockForTesting(&manual);
    EXPECT_EQ(tickCountMs(), 0xFFFFFF00u);
    sleepMs(0x200);  // would be half a second for real
    EXPECT_EQ(tickCountMs(), 0x100u);
    setClockForTesting(nullptr);
}

TEST(Clock, SystemClockAdvancesBySleeping) {
    // Counted in milliseconds of the monotonic clock: never more than the steady clock saw pass
    // around the two readings (a busy machine may make that any length).
    const auto outerStart = std::chrono::steady_clock::now();
    const uint32_t before = tickCountMs();
    sleepMs(30);
    const uint32_t elapsed = ticksSince(tickCountMs(), before);
    const auto outer = std::chrono::steady_clock::now() - outerStart;
    EXPECT_GE(elapsed, 29u);  // the millisecond count may truncate the start
    EXPECT_LE(int64_t(elapsed), std::chrono::duration_cast<std::chrono::milliseconds>(outer).count() + 1);
}

}  // namespace
