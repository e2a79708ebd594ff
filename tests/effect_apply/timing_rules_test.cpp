// The timing rules: TimeMode, Tempo, Note, ZoomDel, DelayT and the delay steps, with the host
// tempo query and the editor calls they make.
#include "tests/effect_apply/apply_fixture.h"

class TimingRules : public ApplyTest {
protected:
    void tempoMode(float bpm) {
        set(kTimeTempoSync, 0.5f);
        set(kCurrentTempo, (bpm - 30.0f) / 320.0f);
    }
};

TEST_F(TimingRules, BarArithmeticAt120And100Bpm) {
    tempoMode(120.0f);
    set(kCurrentNote, 0.55f);
    EXPECT_EQ(s.noteUnitSamples, 5512.5f);
    EXPECT_EQ(s.barSamples, 88200.0f);
    EXPECT_EQ(s.barsInBuffer, 4);
    EXPECT_EQ(s.barSpanSamples, 352800);
    EXPECT_EQ(s.barSpanFraction, 1.0f);

    tempoMode(100.0f);
    EXPECT_EQ(s.barSamples, 105840.0f);
    EXPECT_EQ(s.barsInBuffer, 3);
    EXPECT_EQ(s.barSpanSamples, 317520);
    EXPECT_FLOAT_EQ(internal(kDelayTimeMax), 0.9f);
    EXPECT_EQ(internal(kBarInTime), 3.0f);
}

TEST_F(TimingRules, HalfTheLineInTimeAndTempoModes) {
    set(kTimeTempoSync, 0.0f);
    set(kDelayTimeTap0, 0.5f);
    EXPECT_EQ(s.tapDelaySamples[0], 176400);
    EXPECT_EQ(s.tapDelayMs[0], 4000);
    EXPECT_EQ(s.tapDelayFraction[0], 0.5f);

    tempoMode(120.0f);
    set(kCurrentNote, 0.55f);
    set(kDelayTimeTap0, 0.5f);
    EXPECT_EQ(s.tapNoteUnits[0], 32);
    EXPECT_EQ(s.tapDelaySamples[0], 176400);
    EXPECT_EQ(s.tapDelayMs[0], 4000);
}

TEST_F(TimingRules, ANoteDelayPastTheBarsIsCutToWholeBars) {
    tempoMode(100.0f);
    set(kCurrentNote, 0.3f);  // quarter notes: 26460 samples
    EXPECT_EQ(s.noteUnitSamples, 26460.0f);
    set(kDelayTimeTap0, 1.0f);
    EXPECT_EQ(s.tapNoteUnits[0], 12);
    EXPECT_EQ(s.tapDelaySamples[0], 317520);
    EXPECT_EQ(s.tapDelayMs[0], 7200);
}

TEST_F(TimingRules, NoteChangeKeepsTheDelayTempoChangeKeepsTheUnits) {
    tempoMode(120.0f);
    set(kCurrentNote, 0.55f);
    set(kDelayTimeTap0, 0.5f);
    set(kCurrentNote, 0.4f);  // eighth notes
    EXPECT_EQ(s.tapNoteUnits[0], 16);
    EXPECT_EQ(s.tapDelaySamples[0], 176400);

    // Twice the tempo: the same 16 eighths last half as long.
    set(kCurrentTempo, (240.0f - 30.0f) / 320.0f);
    EXPECT_EQ(s.tapNoteUnits[0], 16);
    EXPECT_EQ(s.tapDelaySamples[0], 88200);
    // A slower tempo shortens the units count only as far as the bars require.
    set(kCurrentTempo, 0.0f);  // 30 BPM: one bar of 8 s fits
    EXPECT_EQ(s.barsInBuffer, 1);
    EXPECT_LE(s.tapDelaySamples[0], s.barSpanSamples);
}

TEST_F(TimingRules, StepsStopAtTheirEnds) {
    set(kTimeTempoSync, 0.0f);
    set(kDelayTimeTap0 + 1, 0.0f);
    set(kDelayTimeTap0Down + 1, 1.0f);
    EXPECT_EQ(s.tapDelayMs[1], 0);
    EXPECT_EQ(s.tapDelaySamples[1], 0);
    set(kDelayTimeTap0Up + 1, 1.0f);
    EXPECT_EQ(s.tapDelayMs[1], 1);
    EXPECT_EQ(s.tapDelaySamples[1], 44);  // 44.1 rounded

    set(kDelayTimeTap0 + 1, 1.0f);
    EXPECT_EQ(s.tapDelayMs[1], 8000);
    set(kDelayTimeTap0Up + 1, 1.0f);
    EXPECT_EQ(s.tapDelayMs[1], 8000);
    EXPECT_EQ(s.tapDelaySamples[1], 352800);

    tempoMode(120.0f);
    set(kDelayTimeTap0 + 1, 0.0f);
    set(kDelayTimeTap0Down + 1, 1.0f);
    EXPECT_EQ(s.tapNoteUnits[1], 0);
    EXPECT_EQ(s.tapDelaySamples[1], 0);
    set(kDelayTimeTap0 + 1, 1.0f);  // 64 sixteenths: four bars, the whole span
    set(kDelayTimeTap0Up + 1, 1.0f);
    EXPECT_EQ(s.tapNoteUnits[1], 64);
    EXPECT_EQ(s.tapDelaySamples[1], 352800);
}

TEST_F(TimingRules, AStepWritesTheWorkingDelayButNotTheHostValue) {
    set(kTimeTempoSync, 0.0f);
    set(kDelayTimeTap0 + 3, 0.25f);
    hooks.clear();
    set(kDelayTimeTap0Up + 3, 1.0f);
    EXPECT_EQ(s.hostValues[kDelayTimeTap0 + 3], 0.25f);
    EXPECT_FLOAT_EQ(working(kDelayTimeTap0 + 3), static_cast<float>(s.tapDelaySamples[3]) / 352800.0f);
    EXPECT_EQ(hooks.program[kDelayTimeTap0 + 3], working(kDelayTimeTap0 + 3));
    EXPECT_EQ(hooks.editorValuesFor(kDelayTimeTap0Up + 3).size(), 1u);
    EXPECT_EQ(s.tapFadeGains[3], 0.0f);
    EXPECT_EQ(s.tapFadeCounter, 0);
}

TEST_F(TimingRules, AShortDelaySwitchesPostFeedbackOff) {
    set(kTimeTempoSync, 0.0f);
    set(kOnOffTap0 + 1, 1.0f);
    set(kDelayTimeTap0 + 1, 0.5f);
    set(kAmtPostTap0 + 1, 1.0f);
    ASSERT_EQ(working(kAmtPostTap0 + 1), 1.0f);
    // 0.0125 of the line is 100 ms: step down from 101 ms.
    set(kDelayTimeTap0 + 1, 101.0f / 8000.0f);
    ASSERT_EQ(working(kAmtPostTap0 + 1), 1.0f);
    set(kDelayTimeTap0Down + 1, 1.0f);
    set(kDelayTimeTap0Down + 1, 1.0f);
    EXPECT_EQ(s.tapDelayMs[1], 99);
    EXPECT_EQ(working(kAmtPostTap0 + 1), 0.0f);
}

TEST_F(TimingRules, TimeModeQuantisesAndConvertsTheZoom) {
    struct Case {
        float v;
        float mode;
    };
    for (const Case& c : {Case{0.25f, 0.0f}, Case{0.26f, 0.5f}, Case{0.74f, 0.5f}, Case{0.75f, 1.0f}}) {
        set(kTimeTempoSync, c.v);
        EXPECT_EQ(working(kTimeTempoSync), c.mode) << c.v;
    }
    tempoMode(120.0f);
    set(kZoomDelay, 8.0f);  // two bars, 4 s
    hooks.clear();
    set(kTimeTempoSync, 0.0f);
    EXPECT_EQ(s.zoomDelay, 4.0f);
    EXPECT_EQ(hooks.editorValuesFor(kZoomDelay), std::vector<float>{4.0f});
    EXPECT_EQ(hooks.editorValuesFor(kCurrentTempo), std::vector<float>{0.0f});
    set(kTimeTempoSync, 0.5f);
    EXPECT_EQ(s.zoomDelay, 8.0f);  // 4 s hold two bars
}

TEST_F(TimingRules, SyncTakesTheHostTempoInsideItsRange) {
    hooks.hostHasTempo = true;
    hooks.hostBpm = 90.0f;
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(s.tempoBpm, 90.0f);
    EXPECT_EQ(working(kCurrentTempo), 0.1875f);
    EXPECT_EQ(s.lastHostTempo, 90.0f);

    hooks.hostBpm = 321.0f;
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(s.tempoBpm, 90.0f);
    EXPECT_EQ(s.lastHostTempo, 321.0f);

    // A host without tempo information changes nothing.
    hooks.hostHasTempo = false;
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(s.lastHostTempo, 321.0f);
}

// In Sync the editor shows the tempo in use and the program stores it (with everything else in
// effect), not the value set: the host's tempo where it reports one.
TEST_F(TimingRules, TempoInSyncShowsAndStoresTheTempoInUseWithoutTheTail) {
    set(kTimeTempoSync, 1.0f);
    hooks.clear();
    set(kCurrentTempo, 0.5f);
    EXPECT_EQ(hooks.programStores, kNumParams);
    EXPECT_EQ(hooks.program[kCurrentTempo], 0.5f);
    EXPECT_TRUE(hooks.editorValuesFor(kCurrentTempo).empty());
    EXPECT_EQ(hooks.shownTempos, std::vector<float>{0.5f});
    // No block has run yet, so the host is not asked.
    EXPECT_EQ(hooks.tempoQueries, 0);
    EXPECT_EQ(s.tempoBpm, 190.0f);

    s.processingStarted.store(1);
    hooks.hostHasTempo = true;
    hooks.hostBpm = 100.0f;
    set(kCurrentTempo, 0.5f);
    EXPECT_EQ(s.tempoBpm, 100.0f);
    EXPECT_EQ(hooks.shownTempos.back(), 0.21875f);
    EXPECT_EQ(hooks.program[kCurrentTempo], 0.21875f);
}

TEST_F(TimingRules, ProgramApplicationLeavesTheZoomAndTheHostAlone) {
    hooks.hostHasTempo = true;
    hooks.hostBpm = 90.0f;
    set(kZoomDelay, 3.0f);
    hooks.applying = true;
    set(kTimeTempoSync, 1.0f);
    set(kCurrentTempo, 0.28125f);
    EXPECT_EQ(hooks.tempoQueries, 0);
    EXPECT_EQ(s.zoomDelay, 3.0f);
    EXPECT_EQ(s.tempoBpm, 120.0f);
}
