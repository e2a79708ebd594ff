// LFO and envelope follower rules: rate, tempo sync and its note value, bar sync, phase offset,
// wave and switch, follower source and speed.
#include <cmath>

#include "tests/effect_apply/apply_fixture.h"

class ModulationRules : public ApplyTest {};

TEST_F(ModulationRules, FreeRate) {
    set(kFreqMod, 0.25f);
    EXPECT_FLOAT_EQ(s.lfoRateHz, 1.0f);
    EXPECT_FLOAT_EQ(s.lfoPhaseStep, 6.2831853f / 44100.0f);
    set(kFreqMod, 0.0f);
    EXPECT_EQ(s.lfoRateHz, 0.01f);
    set(kFreqMod, 1.0f);
    EXPECT_FLOAT_EQ(s.lfoRateHz, 15.0f);
}

TEST_F(ModulationRules, TempoSyncedRate) {
    set(kSyncMod, 1.0f);
    set(kNumMod, 0.0f);            // 1
    set(kDenomMod, 3.0f / 12.0f);  // 4
    EXPECT_EQ(s.lfoNumeratorIndex, 0);
    EXPECT_EQ(s.lfoDenominatorIndex, 3);
    EXPECT_NEAR(s.lfoRateHz, 2.0f, 1e-4f);  // a quarter of a bar at 120 BPM
    EXPECT_NEAR(working(kFreqMod), std::log(3.0f) / std::log(16.0f), 1e-6f);
    EXPECT_EQ(internal(kFreqModProcess), working(kFreqMod));
    EXPECT_GT(hooks.lfoRateRefreshes, 0);

    // The synced rate follows the tempo.
    set(kTimeTempoSync, 0.5f);
    set(kCurrentTempo, (240.0f - 30.0f) / 320.0f);
    EXPECT_NEAR(s.lfoRateHz, 4.0f, 1e-3f);

    // Writing back the synced value keeps sync; any other value ends sync and bar sync.
    set(kSynchroMod, 1.0f);
    ASSERT_EQ(s.lfoBarSync, 1.0f);
    set(kFreqMod, working(kFreqMod));
    EXPECT_EQ(s.lfoSync, 1.0f);
    EXPECT_EQ(s.lfoBarSync, 1.0f);
    hooks.clear();
    set(kFreqMod, 0.5f);
    EXPECT_EQ(s.lfoSync, 0.0f);
    EXPECT_EQ(s.lfoBarSync, 0.0f);
    EXPECT_EQ(working(kSyncMod), 0.0f);
    EXPECT_EQ(s.hostValues[kSyncMod], 1.0f);  // switched off through its ghost alias
    EXPECT_EQ(hooks.editorValuesFor(kSynchroMod), std::vector<float>{0.0f});
    EXPECT_EQ(hooks.editorValuesFor(kSyncMod), std::vector<float>{0.0f});
}

TEST_F(ModulationRules, NoteValueWithoutSyncLeavesNoSyncedRate) {
    set(kNumMod, 0.5f);
    EXPECT_EQ(internal(kFreqModProcess), 10.0f);
    EXPECT_EQ(host(kFreqModProcess), 10.0f);
    // Quantised working values: NumMod to quarters, DenomMod to twelfths, SourceEF to ninths.
    set(kNumMod, 0.6f);
    EXPECT_EQ(working(kNumMod), 0.5f);
    EXPECT_EQ(s.lfoNumeratorIndex, 2);
    set(kDenomMod, 0.99f);
    EXPECT_EQ(working(kDenomMod), 1.0f);
    EXPECT_EQ(s.lfoDenominatorIndex, 12);
    EXPECT_EQ(s.hostValues[kDenomMod], 0.99f);
}

TEST_F(ModulationRules, BarSyncNeedsTempoSync) {
    set(kSynchroMod, 1.0f);
    EXPECT_EQ(s.lfoBarSync, 0.0f);
    EXPECT_EQ(working(kSynchroMod), 0.0f);
    set(kSyncMod, 0.3f);  // any value but 0 is on
    set(kSynchroMod, 0.3f);
    EXPECT_EQ(s.lfoBarSync, 0.3f);
}

TEST_F(ModulationRules, PhaseOffsetWrapsOnce) {
    s.lfoPhase = 3.0f;
    set(kPhaseMod, 1.0f);
    EXPECT_FLOAT_EQ(s.lfoPhaseOffset, 3.14159265f / 2.0f);
    EXPECT_FLOAT_EQ(s.lfoPhaseA, 3.0f - 3.14159265f / 2.0f);
    EXPECT_FLOAT_EQ(s.lfoPhaseB, 3.0f + 3.14159265f / 2.0f - 6.28318531f);
}

TEST_F(ModulationRules, WaveAndSwitchChooseTheShape) {
    set(kWaveMod, 0.75f);
    EXPECT_EQ(s.lfoShape, 5);  // LFO off
    set(kActiveMod, 1.0f);
    EXPECT_EQ(s.lfoShape, 3);
    set(kWaveMod, 1.0f);
    EXPECT_EQ(s.lfoShape, 4);
    set(kActiveMod, 0.0f);
    EXPECT_EQ(s.lfoShape, 5);
}

TEST_F(ModulationRules, FollowerSourceAndSpeed) {
    set(kSourceMod, 0.0f);
    EXPECT_EQ(s.followerInputLeft, &s.inputFrameLeft[0]);
    EXPECT_EQ(s.followerInputRight, &s.inputFrameRight[0]);
    for (int tap = 1; tap <= 8; ++tap) {
        set(kSourceMod, tap / 9.0f);
        EXPECT_EQ(s.followerSource, tap);
        EXPECT_EQ(s.followerInputLeft, &s.tapSignalLeft[tap - 1]);
        EXPECT_EQ(s.followerInputRight, &s.tapSignalRight[tap - 1]);
    }
    set(kSourceMod, 1.0f);
    EXPECT_EQ(s.followerInputLeft, &s.lastOutputLeft);
    EXPECT_EQ(s.followerInputRight, &s.lastOutputRight);

    set(kSpeedMod, 0.0f);  // 1 ms: t = 0.032^2 = 0.001024
    EXPECT_NEAR(s.envelopeFastCoef, std::pow(std::sqrt(2.0f), 1.0f / (0.001024f * 44100.0f)) - 1.0f, 1e-6f);
    EXPECT_NEAR(s.envelopeSlowCoef, std::pow(std::sqrt(2.0f), 1.0f / (0.01024f * 44100.0f)) - 1.0f, 1e-6f);
}
