// Changes a host makes between two blocks wait for the next block start, which applies them in the
// order the host made them (each parameter at its latest change). So coupled parameters, whose rules
// change each other, end as the same writes end with a block after each one: the values the host
// reads back, the working values and the program that a save stores.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

}  // namespace
