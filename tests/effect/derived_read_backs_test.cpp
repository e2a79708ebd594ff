// A value that a rule derives reads back at once as its text shows it and as a reload of the save
// reads it, while no block runs: suspended, and resumed with the host no longer calling process. In
// Sync with the LFO synced, NumMod derives FreqMod; with a host that reports no tempo, Tempo re-times
// the delays (DelayT1) and the synced rate. Ten rounds of each, every round another value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/display_probe.h"
#include "effect/dsp/engine_hold.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_chunk.h"

namespace {

enum class Stopped { kSuspended, kPaused };

struct Derivation {
    const char* name;
    VstInt32 set;      // the parameter the host sets
    VstInt32 derived;  // the one its rule derives
    bool hostTempo;    // the host reports a tempo (else none)
    float values[10];
};

const Derivation kDerivations[] = {
    {"NumMod derives FreqMod", kNumMod, kFreqMod, true,
     {0.1f, 0.3f, 0.55f, 0.8f, 1.0f, 0.0f, 0.45f, 0.7f, 0.2f, 0.95f}},
    {"Tempo re-times DelayT1", kCurrentTempo, kDelayTimeTap0, false,
     {0.35f, 0.1f, 0.62f, 0.2f, 0.9f, 0.05f, 0.4f, 0.75f, 0.27f, 0.5f}},
};

class DerivedReadBacks : public EffectTest {
protected:
    static constexpr VstInt32 kBlock = 512;
    static constexpr float kRate = 48000.0f;

    VEK417* openInstance(bool hostTempo) {
        if (hostTempo) {
            setHostTempo(97.0, kRate);
        } else {
            host.setTimeInfo(VstTimeInfo{});
        }
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        return effect;
    }
    std::string display(VstInt32 index) {
        char text[kVstMaxParamStrLen * 4] = {};
        dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }
    // The text of a value as the host would be shown it, whatever is in effect.
    std::string textOf(VstInt32 index, float value) {
        char text[kVstMaxParamStrLen * 4] = {};
        tapestrine::effect::writeDisplayProbe(text, value);
        dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }
};

TEST_F(DerivedReadBacks, ReadBackAtOnceAsTheTextShowsAndAReloadReads) {
    const uint32_t stallLimit = tapestrine::dsp::blockStallLimitMs(kBlock, kRate);
    int failing = 0;
    int rounds = 0;
    for (Stopped stopped : {Stopped::kSuspended, Stopped::kPaused}) {
        for (const Derivation& d : kDerivations) {
            VEK417* live = openInstance(d.hostTempo);
            set(kTimeTempoSync, 1.0f);
            set(kSyncMod, 1.0f);
            set(kDelayTimeTap0, 0.0132031f);
            processBlocks(10, kBlock);
            if (stopped == Stopped::kSuspended) dispatch(effMainsChanged, 0, 0);
            for (float value : d.values) {
                SCOPED_TRACE(std::string(d.name) + (stopped == Stopped::kSuspended ? ", suspended" : ", paused") +
                             ", " + std::to_string(value));
                const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
                const int failuresBefore = result.total_part_count();
                ++rounds;
                effect = live;
                // The host plays a moment, then stops calling process.
                if (stopped == Stopped::kPaused) processBlocks(1, kBlock);
                set(d.set, value);
                // A host that stopped calling process shows the change once no block came for the
                // stall limit: its display, polled meanwhile, shows it then.
                if (stopped == Stopped::kPaused) {
                    display(d.derived);
                    clock.now += stallLimit;
                }
                const std::string text = display(d.derived);
                const float readBack = hostValue(d.derived);
                EXPECT_EQ(textOf(d.derived, readBack), text) << "the read-back " << readBack << " is not what shows";
                EXPECT_EQ(effect->getParameterInternal(d.derived), readBack);
                const std::vector<uint8_t> bank = effecttest::chunkOf(effect->getAeffect());
                ASSERT_FALSE(bank.empty());

                effect = openInstance(d.hostTempo);
                ASSERT_EQ(dispatch(effSetChunk, 0, VstIntPtr(bank.size()), const_cast<uint8_t*>(bank.data())), 0);
                EXPECT_EQ(hostValue(d.derived), readBack) << "a reload reads back otherwise";
                EXPECT_EQ(display(d.derived), text);
                closeEffect();
                if (result.total_part_count() != failuresBefore) ++failing;
            }
            effect = live;
            closeEffect();
        }
    }
    EXPECT_EQ(failing, 0) << "of " << rounds << " rounds";
}

}  // namespace
