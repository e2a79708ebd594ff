// The frame of every change: MIDI learn ends, the editor is told, the current program receives
// all working values (not while a program is applied), ghost aliases leave host values alone.
#include "tests/effect_apply/apply_fixture.h"

class Frame : public ApplyTest {};

TEST_F(Frame, EveryChangeEndsMidiLearnAndMarksTheHostValuesStale) {
    set(kMIDILearnVEK417, 1.0f);
    EXPECT_EQ(internal(kMIDILearnVEK417), 1.0f);
    // Seeded so that the change below must reset the learned CC and set the stale flag itself.
    s.learnedCc = 7;
    s.mirrorPending = false;
    set(kGainTap0, 0.3f);
    EXPECT_EQ(s.midiLearnFlag, 0.0f);
    EXPECT_EQ(s.learnedCc, 128);
    EXPECT_TRUE(s.mirrorPending);
    // The editor hears MIDI learn switched off first and the change itself last.
    ASSERT_GE(hooks.editorCalls.size(), 2u);
    EXPECT_EQ(hooks.editorCalls.front(), std::make_pair(int32_t{kMIDILearnVEK417}, 0.0f));
    EXPECT_EQ(hooks.editorCalls.back(), std::make_pair(int32_t{kGainTap0}, 0.3f));
}

TEST_F(Frame, TheTailStoresAllWorkingValuesIntoTheProgram) {
    set(kNumMod, 0.6f);  // working value quantised to 0.5
    EXPECT_EQ(hooks.program[kNumMod], 0.5f);
    // There is one store for the change plus one per parameter from the tail, each taking the
    // working value.
    EXPECT_EQ(hooks.programStores, 1 + kNumParams);
    for (int32_t k = 0; k < kNumParams; ++k) EXPECT_EQ(hooks.program[k], working(k)) << k;

    // Private indices re-store too, and reach the editor with their own index.
    hooks.clear();
    set(kGraphDelay, 1.0f);
    EXPECT_EQ(hooks.programStores, 1 + kNumParams);
    EXPECT_EQ(hooks.editorValuesFor(kGraphDelay), std::vector<float>{1.0f});
}

TEST_F(Frame, AProgramBeingAppliedStoresNothing) {
    hooks.applying = true;
    for (int32_t k = 0; k < kNumParams; ++k) set(k, 0.3f);
    set(kDelayTimeTap0Up, 1.0f);
    set(kSelectFBGhost, 0.5f);
    EXPECT_EQ(hooks.programStores, 0);
    // Zoom invalidation still runs while a program is applied, with more calls than there are
    // parameters.
    EXPECT_GT(hooks.zoomInvalidations, kNumParams);
    EXPECT_GT(hooks.graphBarRefreshes, 0);  // TAPtoFB refreshes the graph bars meanwhile
}

TEST_F(Frame, GhostAliasesLeaveHostValuesUntouched) {
    struct Case {
        int32_t ghost;
        int32_t reported;
    };
    // ActiveFB's ghost is the one case the editor hears of under the ghost index itself.
    const Case cases[] = {
        {kAmtPostTap0Ghost, kAmtPostTap0},
        {kAmtPostTap0Ghost + 7, kAmtPostTap0 + 7},
        {kSelectFBGhost, kSelectFB},
        {kTapToFB0Ghost, kTapToFB0},
        {kTapToFB0Ghost + 7, kTapToFB0 + 7},
        {kSyncModGhost, kSyncMod},
        {kNumModGhost, kNumMod},
        {kDenomModGhost, kDenomMod},
        {kActiveFBGhost, kActiveFBGhost},
    };
    for (const Case& c : cases) {
        // Every host value is seeded so that any write by the ghost shows.
        for (int32_t k = 0; k < kNumParams; ++k) s.hostValues[k] = 0.123f;
        hooks.clear();
        set(c.ghost, 1.0f);
        for (int32_t k = 0; k < kNumParams; ++k) ASSERT_EQ(s.hostValues[k], 0.123f) << c.ghost << " " << k;
        // The editor still hears of the change exactly once, under the reported index.
        EXPECT_EQ(hooks.editorValuesFor(c.reported).size(), 1u) << c.ghost;
    }
    // The derived change does happen.
    set(kTapToFB0Ghost + 3, 1.0f);
    EXPECT_EQ(working(kTapToFB0 + 3), 1.0f);
    set(kNumModGhost, 1.0f);
    // NumMod's ghost at 1.0 selects numerator index 4.
    EXPECT_EQ(s.lfoNumeratorIndex, 4);
}

TEST_F(Frame, MirrorCopiesTheWorkingValuesAfterABlock) {
    set(kTimeTempoSync, 0.3f);
    EXPECT_EQ(host(kTimeTempoSync), 0.3f);
    // The working value is quantised to 0.5, while the host keeps reading its 0.3 until the
    // mirror.
    EXPECT_EQ(internal(kTimeTempoSync), 0.5f);
    mirror();
    EXPECT_EQ(host(kTimeTempoSync), 0.5f);
    EXPECT_FALSE(s.mirrorPending);
    for (int32_t k = 0; k < kNumParams; ++k) EXPECT_EQ(s.hostValues[k], working(k)) << k;
}

TEST_F(Frame, RestartTapFadeOnlyForDelayIndices) {
    s.tapFadeGains.fill(1.0f);
    s.tapFadeCounter = 99;
    // None of these is a delay index, so the fade counter keeps 99.
    for (int32_t index : {23, 32, -1, 500}) tapestrine::effect::restartTapFade(s, index);
    EXPECT_EQ(s.tapFadeCounter, 99);
    // A delay index restarts only its own tap's fade and the shared counter.
    tapestrine::effect::restartTapFade(s, kDelayTimeTap0 + 7);
    EXPECT_EQ(s.tapFadeGains[7], 0.0f);
    EXPECT_EQ(s.tapFadeGains[6], 1.0f);
    EXPECT_EQ(s.tapFadeCounter, 0);
}
