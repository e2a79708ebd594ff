// Changes a host makes between two blocks wait for the next block start, which applies every one of
// them in the order the host made them. So coupled parameters, whose rules change each other, end as
// the same writes end with a block after each one: the values the host reads back, the working values
// and the program that a save stores. A tap delay stepper's steps are commands, not values: every one
// counts, in every processing state, and a delay set outright replaces the steps of it made before.
// Where no block takes them, see set_again_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/effect_fixture.h"

namespace {

using Writes = std::vector<std::pair<VstInt32, float>>;

struct CoupledCase {
    const char* name;
    Writes before;  // applied first, each followed by a block
    Writes writes;  // the writes under test
};

class WaitingChangesOrder : public EffectTest {
protected:
    void start() {
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
        processBlock();
    }
    void processBlock() { processBlocks(1); }
    // The writes of one case on a fresh effect: all between two blocks, or each followed by a block.
    EffectState run(const CoupledCase& c, bool blockAfterEach) {
        closeEffect();
        start();
        for (const auto& [index, value] : c.before) {
            set(index, value);
            processBlock();
        }
        for (const auto& [index, value] : c.writes) {
            set(index, value);
            if (blockAfterEach) processBlock();
        }
        processBlock();
        processBlock();  // the host's values follow the working values after a block
        return state();
    }
};

// kTapToFB0 + 2 is tap 3's send to the master feedback; ModeFB 0.5 is MULTITAP, where one tap sends.
const CoupledCase kCoupledCases[] = {
    {"FreqMod then SyncMod", {}, {{kFreqMod, 0.3f}, {kSyncMod, 1.0f}}},
    {"SyncMod then FreqMod", {}, {{kSyncMod, 1.0f}, {kFreqMod, 0.3f}}},
    {"FreqMod around SyncMod", {}, {{kFreqMod, 0.3f}, {kSyncMod, 1.0f}, {kFreqMod, 0.6f}}},
    {"Mix then Tempo in Sync", {{kTimeTempoSync, 1.0f}}, {{kOutputMix, 0.6f}, {kCurrentTempo, 0.5f}}},
    {"Tempo then Mix in Sync", {{kTimeTempoSync, 1.0f}}, {{kCurrentTempo, 0.5f}, {kOutputMix, 0.6f}}},
    {"ModeFB then a tap's send", {{kTapToFB0, 1.0f}}, {{kModeFB, 0.5f}, {kTapToFB0 + 2, 1.0f}}},
    {"a tap's send then ModeFB", {{kTapToFB0, 1.0f}}, {{kTapToFB0 + 2, 1.0f}, {kModeFB, 0.5f}}},
    {"tap off then its post feedback on", {{kOnOffTap0, 1.0f}}, {{kOnOffTap0, 0.0f}, {kAmtPostTap0, 1.0f}}},
};

TEST_F(WaitingChangesOrder, WritesBetweenTwoBlocksEndAsWithABlockAfterEachWrite) {
    for (const CoupledCase& c : kCoupledCases) {
        SCOPED_TRACE(c.name);
        const EffectState waited = run(c, false);
        const EffectState each = run(c, true);
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            SCOPED_TRACE("parameter " + std::to_string(k));
            EXPECT_EQ(waited.hostValues[size_t(k)], each.hostValues[size_t(k)]);
            EXPECT_EQ(waited.working[size_t(k)], each.working[size_t(k)]);
            EXPECT_EQ(waited.program[size_t(k)], each.program[size_t(k)]);
        }
    }
}

// The two outcomes a host meets most plainly: the LFO's sync it switched on stays on, and a tempo
// set in Sync beside a change that stores the program is stored as it is in use (here the value
// set: the host reports no tempo), as the host reads it back.
TEST_F(WaitingChangesOrder, TheLatestCoupledWriteHolds) {
    start();
    set(kFreqMod, 0.3f);
    set(kSyncMod, 1.0f);
    EXPECT_EQ(hostValue(kSyncMod), 1.0f);
    processBlock();
    EXPECT_EQ(hostValue(kSyncMod), 1.0f);

    set(kTimeTempoSync, 1.0f);
    processBlock();
    set(kOutputMix, 0.6f);
    set(kCurrentTempo, 0.5f);
    processBlock();
    EXPECT_EQ(effect->getCurrentPreset()->sharedValue(kOutputMix), 0.6f);
    EXPECT_EQ(effect->getCurrentPreset()->sharedValue(kCurrentTempo), 0.5f);
    EXPECT_EQ(hostValue(kCurrentTempo), 0.5f);
}

// Tap 2 in Time mode at 1000 ms; steps of 1 ms and sets outright, with no block between them, in each
// state a host may be in; after the next block, what each made reads back as it did before it.
TEST_F(WaitingChangesOrder, EveryStepOfAStepperCountsAndASetReplacesTheStepsBeforeIt) {
    constexpr VstInt32 kDelayT2 = kDelayTimeTap0 + 1;
    constexpr VstInt32 kUp = kDelayTimeTap0Up + 1, kDown = kDelayTimeTap0Down + 1;
    constexpr VstInt32 kMs = kDelayTimeTap0Proces_ms + 1;
    constexpr float k1000Ms = 0.125f;  // of the eight-second line
    struct Case {
        const char* name;
        std::vector<VstInt32> steps;  // then, where setAfter, the delay set to 1000 ms and three steps up
        bool setAfter;
        float ms;
    };
    const Case cases[] = {
        {"ten up", std::vector<VstInt32>(10, kUp), false, 1010.0f},
        {"three up, five down", {kUp, kUp, kUp, kDown, kDown, kDown, kDown, kDown}, false, 998.0f},
        {"ten up, then a set and three up", std::vector<VstInt32>(10, kUp), true, 1003.0f},
    };
    enum class State { kBlocksRunning, kPaused, kRightAfterAResume, kSuspended };
    for (const State state : {State::kBlocksRunning, State::kPaused, State::kRightAfterAResume, State::kSuspended}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (state == State::kBlocksRunning ? ", blocks running"
                                                : state == State::kPaused      ? ", processing paused"
                                                : state == State::kSuspended   ? ", suspended"
                                                                               : ", right after a resume"));
            closeEffect();
            start();
            set(kTimeTempoSync, 0.0f);
            set(kDelayT2, k1000Ms);
            processBlock();
            if (state == State::kPaused) clock.now += tapestrine::dsp::blockStallLimitMs(0, 0.0f) + 1;
            if (state == State::kRightAfterAResume || state == State::kSuspended) dispatch(effMainsChanged, 0, 0);
            if (state == State::kRightAfterAResume) dispatch(effMainsChanged, 0, 1);
            for (const VstInt32 step : c.steps) set(step, 1.0f);
            if (c.setAfter) {
                set(kDelayT2, k1000Ms);
                for (int i = 0; i < 3; ++i) set(kUp, 1.0f);
            }
            // Where no block takes them they show at once; a block then plays the same.
            if (state != State::kBlocksRunning) EXPECT_EQ(effect->getParameterInternal(kMs), c.ms);
            if (state == State::kSuspended) dispatch(effMainsChanged, 0, 1);
            processBlock();
            EXPECT_EQ(effect->getParameterInternal(kMs), c.ms);
        }
    }
}

}  // namespace
