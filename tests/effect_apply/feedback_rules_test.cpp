// The feedback mode with its routing pointers, TAPtoFB, SelectFB, ActiveFB, FBPostT, and the
// master feedback's pans, filter and drive.
#include "tests/effect_apply/apply_fixture.h"

// Adds one helper on top of the fixture so routing tests start from taps that are switched on.
class FeedbackRules : public ApplyTest {
protected:
    // Each listed tap is switched on with delay value 0.5.
    void tapsOn(std::initializer_list<int> taps) {
        for (int tap : taps) {
            set(kOnOffTap0 + tap, 1.0f);
            set(kDelayTimeTap0 + tap, 0.5f);
        }
    }
};

TEST_F(FeedbackRules, ModeFromTheValue) {
    struct Case {
        float v;
        int mode;
        uint8_t multiFb;
    };
    // 0.3 and 1.0 give mode 1, 1.5 and 2.0 give mode 2 with MultiFb on, and 0.0 gives mode 0.
    for (const Case& c : {Case{0.3f, 1, 0}, Case{1.0f, 1, 0}, Case{1.5f, 2, 1}, Case{0.0f, 0, 0}, Case{2.0f, 2, 1}}) {
        set(kModeFB, c.v);
        EXPECT_EQ(s.feedbackMode, c.mode) << c.v;
        EXPECT_EQ(s.multiFbOn, c.multiFb) << c.v;
        EXPECT_EQ(working(kModeFB), static_cast<float>(c.mode));
        // The host reads the raw value until mirror() copies the quantised working value over it.
        EXPECT_EQ(host(kModeFB), c.v);
        mirror();
        EXPECT_EQ(host(kModeFB), static_cast<float>(c.mode));
    }
}

TEST_F(FeedbackRules, MultiFbSwitchesTheMasterFeedbackOff) {
    set(kActiveFB, 1.0f);
    EXPECT_EQ(s.feedbackOn, 1.0f);
    set(kModeFB, 1.5f);
    // Mode 2 forces the master feedback off and zeroes its working value, while the host's value
    // stays 1.
    EXPECT_EQ(s.feedbackOn, 0.0f);
    EXPECT_EQ(working(kActiveFB), 0.0f);
    EXPECT_EQ(s.hostValues[kActiveFB], 1.0f);  // through the ghost alias
    set(kActiveFB, 1.0f);
    // Switching the master feedback on again is refused while MultiFb is on; it takes once mode 0
    // is back.
    EXPECT_EQ(s.feedbackOn, 0.0f);
    set(kModeFB, 0.0f);
    set(kActiveFB, 1.0f);
    EXPECT_EQ(s.feedbackOn, 1.0f);
}

TEST_F(FeedbackRules, RoutingPointersPerMode) {
    tapsOn({1, 2});
    set(kAmtPostTap0 + 1, 1.0f);  // tap 2 post, tap 3 pre, the others off
    set(kModeFB, 0.5f);
    // In MULTITAP the master reads the summed sends and no tap feeds itself; tap 1 sends its post
    // signal and the other taps their pre signals.
    EXPECT_EQ(s.masterFeedbackInputLeft, &s.sendSum[0]);
    EXPECT_EQ(s.masterFeedbackInputRight, &s.sendSum[1]);
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(s.tapOwnFeedbackLeft[j], &s.zeroSource);
        EXPECT_EQ(s.tapOwnFeedbackRight[j], &s.zeroSource);
        const bool post = j == 1;
        EXPECT_EQ(s.tapSendLeft[j], post ? &s.postFeedbackTapsLeft[j] : &s.preFeedbackTapsLeft[j]) << j;
        EXPECT_EQ(s.tapSendRight[j], post ? &s.postFeedbackTapsRight[j] : &s.preFeedbackTapsRight[j]) << j;
    }
    set(kModeFB, 0.0f);
    // In mode 0 the master reads the selected tap, and the pre/post choice moves to each tap's own
    // feedback.
    EXPECT_EQ(s.masterFeedbackInputLeft, &s.selectedTapSignal[0]);
    EXPECT_EQ(s.masterFeedbackInputRight, &s.selectedTapSignal[1]);
    for (int j = 0; j < 8; ++j) {
        const bool post = j == 1;
        EXPECT_EQ(s.tapOwnFeedbackLeft[j], post ? &s.postFeedbackTapsLeft[j] : &s.preFeedbackTapsLeft[j]) << j;
        EXPECT_EQ(s.tapOwnFeedbackRight[j], post ? &s.postFeedbackTapsRight[j] : &s.preFeedbackTapsRight[j]) << j;
    }
    // Switching the post tap off sends its feedback from before processing again.
    set(kOnOffTap0 + 1, 0.0f);
    // Switching the tap off also resets its post amount, so its own feedback is the pre signal
    // again.
    EXPECT_EQ(s.tapOwnFeedbackLeft[1], &s.preFeedbackTapsLeft[1]);
    EXPECT_EQ(working(kAmtPostTap0 + 1), 0.0f);
}

TEST_F(FeedbackRules, MultiTapFeedsTheMasterFromOneTapOnly) {
    set(kModeFB, 0.5f);
    set(kTapToFB0 + 0, 1.0f);
    set(kTapToFB0 + 2, 1.0f);
    // Turning tap 2 on cleared tap 0, so at most one tap feeds the master.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(working(kTapToFB0 + j), j == 2 ? 1.0f : 0.0f) << j;

    // Entering MULTITAP keeps the lowest tap that fed the master; the editor hears of the others.
    set(kModeFB, 0.0f);
    set(kTapToFB0 + 1, 1.0f);
    set(kTapToFB0 + 4, 1.0f);
    hooks.clear();
    set(kModeFB, 0.5f);
    for (int j = 0; j < 8; ++j) {
        // Taps 1, 2 and 4 were on before the switch; tap 1 stays, and every other tap, already-off
        // ones too, gets one editor call with 0.
        EXPECT_EQ(working(kTapToFB0 + j), j == 1 ? 1.0f : 0.0f) << j;
        EXPECT_EQ(hooks.editorValuesFor(kTapToFB0 + j), j == 1 ? std::vector<float>{} : std::vector<float>{0.0f}) << j;
    }
}

TEST_F(FeedbackRules, SelectFbTable) {
    struct Case {
        float v;
        float select;
        int tap;
    };
    // The pairs fit select raised to at least 0.125 and tap = floor(8 × select) − 1; for example
    // 0.5 gives 4, so tap 3.
    for (const Case& c : {Case{0.1f, 0.125f, 0}, Case{0.2f, 0.2f, 0}, Case{0.25f, 0.25f, 1}, Case{0.5f, 0.5f, 3},
                          Case{1.0f, 1.0f, 7}}) {
        set(kSelectFB, c.v);
        EXPECT_EQ(s.selectFb, c.select) << c.v;
        EXPECT_EQ(s.selectedFbTap, c.tap) << c.v;
        EXPECT_EQ(working(kSelectFB), c.select);
    }
    set(kSelectFB, 0.5f);
    set(kModeFB, 0.5f);
    // Entering MULTITAP resets the source to tap 0 but keeps 0.5 for later.
    EXPECT_EQ(s.selectFb, 0.0f);
    EXPECT_EQ(s.selectedFbTap, 0);
    set(kSelectFB, 0.75f);  // ignored in MULTITAP
    EXPECT_EQ(s.selectFb, 0.0f);
    // Leaving MULTITAP restores the last source chosen outside it.
    set(kModeFB, 0.0f);
    EXPECT_EQ(s.selectFb, 0.5f);
    EXPECT_EQ(s.selectedFbTap, 3);
}

TEST_F(FeedbackRules, PansGainDriveAndModulation) {
    set(kPanLFB, 0.25f);
    set(kPanRFB, 0.75f);
    // Lanes 0 and 2 hold 1 − PanL and PanL, and lanes 1 and 3 hold 1 − PanR and PanR.
    EXPECT_EQ(s.feedbackPanVector[0], 0.75f);
    EXPECT_EQ(s.feedbackPanVector[2], 0.25f);
    EXPECT_EQ(s.feedbackPanVector[1], 0.25f);
    EXPECT_EQ(s.feedbackPanVector[3], 0.75f);
    set(kGainFB, 0.4f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.feedbackGainVector[k], 0.4f);
    set(kSaturationDrvFB, 0.0f);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(s.fbDriveShape[k], 100.0f);
    set(kDepthFilterFB, 0.0f);
    set(kSourceFilterFB, 0.25f);
    // Depth 0 negates both amounts: A = −(1 − 0.25) and B = −0.25.
    EXPECT_FLOAT_EQ(s.fbModAmountA, -0.75f);
    EXPECT_FLOAT_EQ(s.fbModAmountB, -0.25f);
}

TEST_F(FeedbackRules, MasterFilterTypeAndResonance) {
    set(kResoBandFilterFB, 1.0f);
    struct Case {
        int type;
        float q;
    };
    // At full resonance types 0 and 1 keep Q 0.2512, types 3 and 5 reach 10^(12/20) ≈ 3.98, and
    // type 4 reaches 10^(24/20) ≈ 15.85.
    for (const Case& c :
         {Case{1, 0.2512f}, Case{3, 3.9810717f}, Case{4, 15.848932f}, Case{5, 3.9810717f}, Case{0, 0.2512f}}) {
        set(kTypeFilterFB, choiceValue(c.type, 6));
        EXPECT_EQ(s.fbFilterType, c.type);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.fbFilterQ[k], c.q, 1e-4f * c.q) << c.type;
    }
    // The output selector stays 0 through every type change.
    EXPECT_EQ(s.fbFilterOutput, 0);
    set(kResoBandFilterFB, 0.0f);  // SVF: 0.2512 + 1.7488
    EXPECT_NEAR(s.fbFilterQ[0], 2.0f, 1e-6f);

    for (auto& state : s.fbFilterState) state.fill(0.5f);
    s.masterFeedbackSignal.fill(0.5f);
    set(kTypeFilterFB, choiceValue(0, 6));  // same type: signals and states are still cleared
    EXPECT_EQ(s.fbFilterState[0][0], 0.0f);
    EXPECT_EQ(s.masterFeedbackSignal[0], 0.0f);
    for (auto& state : s.fbFilterState) state.fill(0.5f);
    set(kActiveFilterFB, 1.0f);
    EXPECT_EQ(s.fbFilterState[3][0], 0.5f);
    EXPECT_EQ(s.fbFilterState[4][0], 0.0f);
}
