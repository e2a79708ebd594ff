// When processing counts as paused: no block has started for the stall limit, counted from the last
// block start's own stamp, whoever asks and whether or not anyone asked before; then the blocks are
// marked stopped until the next block start marks them running again. One table of block starts and
// looks on a clock moved by hand, across the 32-bit tick count's wrap too.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "effect/dsp/engine_state.h"
#include "platform/os/clock.h"

namespace tapestrine::dsp {
namespace {

// One moment of a case: the clock set to `at`, then a block start (when `block`) or a look.
struct Moment {
    uint32_t at;
    bool block;
    bool takes;  // a look: whether blocks take a change made now
};

struct Case {
    const char* name;
    uint32_t limitMs;
    std::vector<Moment> moments;
};

const Case kCases[] = {
    {"no block yet", 50, {{1000, false, false}, {5000, false, false}}},
    {"within the limit of the last block start, then at it",
     50,
     {{1000, true, false}, {1049, false, true}, {1050, false, false}, {1051, false, false}}},
    {"the first look comes long after the last block start", 50, {{1000, true, false}, {9000, false, false}}},
    {"a block after the pause marks the blocks running again",
     50,
     {{1000, true, false}, {1200, false, false}, {1300, true, false}, {1300, false, true}, {1349, false, true}}},
    {"each block start counts anew", 50, {{0, true, false}, {40, true, false}, {80, true, false}, {129, false, true}}},
    {"across the tick count's wrap", 50, {{0xFFFFFFF0u, true, false}, {0x20u, false, true}, {0x22u, false, false}}},
    {"a long block period's limit", 683, {{0, true, false}, {682, false, true}, {683, false, false}}},
};

TEST(ProcessingPause, CountsFromTheLastBlockStartWhoeverLooks) {
    os::ManualClock clock;
    os::setClockForTesting(&clock);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto engine = std::make_unique<EngineState>();
        setStallLimit(*engine, c.limitMs);
        for (const Moment& m : c.moments) {
            SCOPED_TRACE(::testing::Message() << "at " << m.at);
            clock.set(m.at);
            if (m.block) {
                ASSERT_TRUE(enterBlock(*engine));
                leaveBlock(*engine);
                continue;
            }
            EXPECT_EQ(blocksTakeChanges(*engine), m.takes);
            // Once paused, it stays paused however often others look, until a block starts.
            EXPECT_EQ(blocksRunning(*engine), m.takes);
        }
    }
    os::setClockForTesting(nullptr);
}

// A resume or suspend stops the blocks at once, whatever the time since the last block start.
TEST(ProcessingPause, AResumeOrSuspendStopsTheBlocksUntilTheNextStart) {
    os::ManualClock clock(1000);
    os::setClockForTesting(&clock);
    auto engine = std::make_unique<EngineState>();
    setStallLimit(*engine, 50);
    ASSERT_TRUE(enterBlock(*engine));
    leaveBlock(*engine);
    markBlocksStopped(*engine);
    EXPECT_FALSE(blocksTakeChanges(*engine));
    ASSERT_TRUE(enterBlock(*engine));
    leaveBlock(*engine);
    EXPECT_TRUE(blocksTakeChanges(*engine));
    os::setClockForTesting(nullptr);
}

}  // namespace
}  // namespace tapestrine::dsp
