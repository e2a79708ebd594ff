// The hand-over of the rules' values to the blocks, with two threads at once: a host thread writes
// the rules' copy inside the engine gate (so under the rules token) while an audio thread runs
// block starts and reads the block's copy. Every field of one change carries the same number, so
// a block that took over half a change, or a value being written, would see two numbers at once.
// Run under ThreadSanitizer (label "threads"): a block's read of a value a rule writes is a report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "effect/dsp/block_frame.h"
#include "effect/dsp/rule_turn.h"
#include "effect/engine_gate.h"
#include "tests/dsp_block/block_fixture.h"

namespace {

using tapestrine::dsp::BlockIo;
using tapestrine::dsp::EngineState;
using tapestrine::dsp::TapGroups;
using tapestrine::dsp::testing::FakeHooks;
using tapestrine::dsp::testing::makeRunningEngine;
using tapestrine::effect::EngineGate;
using tapestrine::effect::GateLock;

// One change: the same number in fields of every stage, lane blocks and single values alike.
void writeChange(EngineState& s, float n) {
    s.tapGain.fill(n);
    s.tapWidthSum.fill(n);
    s.levelVector.fill(n);
    s.filterQ.fill(n);
    s.driveShape.fill(n);
    s.filterCutoffHz.fill(n);
    s.fbFilterCutoffHz = n;
    s.lfoPhaseStep = n;
    s.envelopeSlowCoef = n;
    s.feedbackGainVector.fill(n);
}

// The block's copy of the same fields: the number when they all agree, NaN when they do not.
float blockChange(EngineState& s) {
    const tapestrine::dsp::TapBankState& taps = s;
    const tapestrine::dsp::LevelState& levels = s;
    const tapestrine::dsp::TapFilterState& filters = s;
    const tapestrine::dsp::TapDriveState& drive = s;
    const tapestrine::dsp::TapCutoffState& cutoffs = s;
    const tapestrine::dsp::LfoState& lfo = s;
    const tapestrine::dsp::EnvelopeState& follower = s;
    const tapestrine::dsp::FeedbackState& feedback = s;
    const float n = taps.tapGain[0];
    bool agree = cutoffs.fbFilterCutoffHz == n && lfo.lfoPhaseStep == n && follower.envelopeSlowCoef == n;
    for (int k = 0; k < 8; ++k) {
        agree = agree && taps.tapGain[k] == n && taps.tapWidthSum[k] == n && filters.filterQ[k] == n &&
                drive.driveShape[k] == n && cutoffs.filterCutoffHz[k] == n;
    }
    for (int k = 0; k < 4; ++k) agree = agree && levels.levelVector[k] == n && feedback.feedbackGainVector[k] == n;
    return agree ? n : std::numeric_limits<float>::quiet_NaN();
}

void blockStart(EngineState& s, FakeHooks& hooks) {
    runBlock(s, BlockIo{nullptr, nullptr, nullptr, nullptr, 0}, TapGroups::Eight, hooks);
}

class RuleHandover : public ::testing::Test {
protected:
    // Change n, written inside the gate and taken over by a block start on this thread.
    void changeAndTake(float n) {
        {
            const GateLock lock(gate);
            writeChange(*s, n);
        }
        FakeHooks hooks;
        blockStart(*s, hooks);
        ASSERT_EQ(blockChange(*s), n);
    }

    // No effect behind the gate: no parameter change waits for it.
    struct NoWaitingChanges final : tapestrine::effect::WaitingChanges {
        bool changesWaiting() const noexcept override { return false; }
        void applyWaitingChanges() noexcept override {}
    };

    const std::unique_ptr<EngineState> s = makeRunningEngine();
    NoWaitingChanges noWaitingChanges;
    EngineGate gate{*s, noWaitingChanges};
};

TEST_F(RuleHandover, EveryBlockSeesOneWholeChangeAndTheChangesInOrder) {
    changeAndTake(0.0f);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, backwards{0}, blocks{0}, changesSeen{0};
    float seenLast = -1.0f;
    std::thread audio([&] {
        FakeHooks hooks;
        float last = 0.0f;
        // On until the host thread has finished and one more block has taken its last change.
        for (bool finished = false; !finished;) {
            finished = done.load();
            blockStart(*s, hooks);
            const float n = blockChange(*s);
            if (!(n == n)) torn.fetch_add(1);
            if (n < last) backwards.fetch_add(1);
            if (n > last) changesSeen.fetch_add(1);
            if (n == n) last = n;
            blocks.fetch_add(1);
        }
        seenLast = last;
    });
    // Changes for as long as it takes the blocks to meet many of them.
    constexpr int kChanges = 20000;
    constexpr int kChangesSeen = 200;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int n = 0;
    while (n < kChanges || (changesSeen.load() < kChangesSeen && std::chrono::steady_clock::now() < giveUp)) {
        const GateLock lock(gate);
        writeChange(*s, float(++n));
    }
    done.store(true);
    audio.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(seenLast, float(n)) << "the last change reaches the blocks";
    EXPECT_GE(changesSeen.load(), kChangesSeen) << blocks.load() << " blocks";
}

TEST_F(RuleHandover, ABlockStartNeverWaitsForTheTokenAndTakesTheChangeOnceItIsFree) {
    changeAndTake(1.0f);

    // The host thread is inside the gate, halfway through a change, for as long as it likes.
    std::optional<GateLock> lock(std::in_place, gate);
    writeChange(*s, 2.0f);
    s->tapGain.fill(3.0f);
    std::atomic<bool> returned{false};
    std::thread audio([&] {
        FakeHooks audioHooks;
        blockStart(*s, audioHooks);
        returned.store(true);
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!returned.load() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    EXPECT_TRUE(returned.load()) << "the block start waited for the token";
    audio.join();
    EXPECT_EQ(blockChange(*s), 1.0f) << "refused the token, the block keeps the values it had";

    writeChange(*s, 2.0f);
    lock.reset();
    FakeHooks hooks;
    blockStart(*s, hooks);
    EXPECT_EQ(blockChange(*s), 2.0f);
}

}  // namespace
