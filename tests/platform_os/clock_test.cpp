// Tick count: elapsed-time tests must survive the 32-bit wrap, and the test clock must replace the
// system clock without real waiting.
#include "platform/os/clock.h"

#include <gtest/gtest.h>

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
    const uint32_t before = tickCountMs();
    sleepMs(30);
    const uint32_t elapsed = ticksSince(tickCountMs(), before);
    EXPECT_GE(elapsed, 29u);  // the millisecond count may truncate the start
    EXPECT_LT(elapsed, 5000u);
}

}  // namespace
