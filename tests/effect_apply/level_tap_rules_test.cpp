// Levels, reverb sends and the per-tap level and image rules.
#include "tests/effect_apply/apply_fixture.h"

class LevelRules : public ApplyTest {};

// Output gain follows 4v², so 0.5 gives 1 and 1 gives 4. Wet is gain × mix and dry is gain × (1 −
// mix), giving 0.25/0.75 and then 1/3.
TEST_F(LevelRules, MixSplitsTheOutputGain) {
    set(kOutputGain, 0.5f);
    set(kOutputMix, 0.25f);
    EXPECT_EQ(s.outputGain, 1.0f);
    EXPECT_EQ(s.wetGain, 0.25f);
    EXPECT_EQ(s.dryGain, 0.75f);
    set(kOutputGain, 1.0f);
    EXPECT_EQ(s.outputGain, 4.0f);
    EXPECT_EQ(s.wetGain, 1.0f);
    EXPECT_EQ(s.dryGain, 3.0f);
    set(kInputGain, 0.25f);
    set(kAmtRev, 0.3f);
    // The level vector always carries all four current values.
    EXPECT_EQ(s.levelVector[0], 0.25f);
    EXPECT_EQ(s.levelVector[1], 1.0f);
    EXPECT_EQ(s.levelVector[2], 3.0f);
    EXPECT_EQ(s.levelVector[3], 0.3f);
}

// Below the switch point, power is off, a reinitialisation is flagged and the working value is
// forced to 0. The host value keeps the raw 0.4.
TEST_F(LevelRules, PowerSwitchRequestsAReinitialisation) {
    set(kOnOff, 0.4f);
    EXPECT_EQ(s.powerOn, 0.0f);
    EXPECT_EQ(s.reinitPending.load(), 1);
    EXPECT_EQ(working(kOnOff), 0.0f);
    EXPECT_EQ(s.hostValues[kOnOff], 0.4f);
    set(kOnOff, 0.6f);
    // Switching back on clears the pending reinitialisation.
    EXPECT_EQ(s.powerOn, 1.0f);
    EXPECT_EQ(s.reinitPending.load(), 0);
    EXPECT_EQ(working(kOnOff), 1.0f);
}

// A tap's send equals its amount only when the reverb is on, the mode is 0 and the tap is on; dry
// is always 1 − send. In the first case the send is 0.3 and dry is 0.7.
TEST_F(LevelRules, ATapSendsToTheReverbOnlyInTapModeWithBothSwitchesOn) {
    set(kDryWetRev0 + 2, 0.3f);
    struct Case {
        float reverbOn, tapMode, tapOn;
        float send, dry;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 0.3f, 0.7f},
        {0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},  // OUT mode
        {1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        set(kActiveRev, c.reverbOn);
        set(kModeRev, c.tapMode);
        set(kActiveRev0 + 2, c.tapOn);
        EXPECT_FLOAT_EQ(s.tapReverbSend[2], c.send);
        EXPECT_FLOAT_EQ(s.tapReverbDry[2], c.dry);
    }
    // Reverb switch, type and variation re-run the set-up; damping only the coefficients.
    hooks.clear();
    set(kActiveRev, 1.0f);
    set(kTypeRev, 1.0f);
    set(kVARiationRev, 1.0f);
    set(kDampRev, 0.2f);
    // The hooks were cleared first, so these counts cover only the four calls: three full set-ups
    // and one coefficient run.
    EXPECT_EQ(hooks.reverbSetups, 3);
    EXPECT_EQ(hooks.reverbCoefficientRuns, 1);
}

class TapRules : public ApplyTest {};

// Width 0.5 gives mid 1 and side 0, exactly mono. From 0.125 to 0.875 mid stays at 1 while side
// runs from −1 to +1. Beyond that, mid falls and side grows, mirrored about 0.5.
TEST_F(TapRules, WidthTable) {
    struct Case {
        float v, mid, side;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.0f},
        {0.0f, 0.501187f, -1.995262f},
        {0.125f, 1.0f, -1.0f},
        {0.875f, 1.0f, 1.0f},
        {1.0f, 0.501187f, 1.995262f},
        {0.25f, 1.0f, -0.6666667f},
        {0.0625f, 0.7505935f, -1.4976310f},
    };
    for (const Case& c : cases) {
        set(kWidthTap0 + 4, c.v);
        EXPECT_NEAR(s.tapWidthMid[4], c.mid, 1e-5f) << c.v;
        EXPECT_NEAR(s.tapWidthSide[4], c.side, 1e-5f) << c.v;
        // Sum and difference must be mid ± side, and the side read-back returns the same
        // coefficient.
        EXPECT_FLOAT_EQ(s.tapWidthSum[4], s.tapWidthMid[4] + s.tapWidthSide[4]);
        EXPECT_FLOAT_EQ(s.tapWidthDiff[4], s.tapWidthMid[4] - s.tapWidthSide[4]);
        EXPECT_EQ(internal(kSideTap0 + 4), s.tapWidthSide[4]);
    }
    set(kWidthTap0 + 4, 0.5f);
    EXPECT_EQ(s.tapWidthSide[4], 0.0f);  // exactly mono
}

// Balance A is min(v, 0.5) and balance B is min(1 − v, 0.5). For example, 0.25 gives 0.25 and 0.5.
TEST_F(TapRules, PanAndGainTables) {
    struct Case {
        float v, halfA, halfB;
    };
    for (const Case& c : {Case{0.25f, 0.25f, 0.5f}, Case{0.5f, 0.5f, 0.5f}, Case{0.75f, 0.5f, 0.25f},
                          Case{0.0f, 0.0f, 0.5f}, Case{1.0f, 0.5f, 0.0f}}) {
        set(kPanTap0 + 7, c.v);
        EXPECT_FLOAT_EQ(s.tapBalanceA[7], c.halfA) << c.v;
        EXPECT_FLOAT_EQ(s.tapBalanceB[7], c.halfB) << c.v;
    }
    for (float v : {0.0f, 0.5f, 1.0f, 0.3f}) {
        set(kGainTap0 + 6, v);
        // Tap gain is 4v², so 0.3 gives 0.36.
        EXPECT_FLOAT_EQ(s.tapGain[6], 4.0f * v * v);
    }
}

// Switching on tap index 5 sets the upper-tap flag. Tap index 2 alone leaves it clear.
TEST_F(TapRules, UpperTapsChooseTheEightTapProcessor) {
    EXPECT_EQ(s.upperTapsOn, 0);
    set(kOnOffTap0 + 5, 1.0f);
    EXPECT_EQ(s.upperTapsOn, 1);
    EXPECT_EQ(s.tapOnVector[5], 1.0f);
    set(kOnOffTap0 + 2, 1.0f);
    set(kOnOffTap0 + 5, 0.0f);
    EXPECT_EQ(s.upperTapsOn, 0);
    EXPECT_EQ(s.tapOnVector[2], 1.0f);
}

// The feedback send is the tap's amount times its to-feedback switch, so it stays 0 until the
// switch is on: 0.6 × 0, then 0.6 × 1, then 0.2 × 1.
TEST_F(TapRules, FeedbackSendIsAmountTimesTheTapsFeed) {
    set(kAmtTap0 + 3, 0.6f);
    EXPECT_EQ(s.tapFeedbackSend[3], 0.0f);
    set(kTapToFB0 + 3, 1.0f);
    EXPECT_FLOAT_EQ(s.tapFeedbackSend[3], 0.6f);
    set(kAmtTap0 + 3, 0.2f);
    EXPECT_FLOAT_EQ(s.tapFeedbackSend[3], 0.2f);
}

// While the tap is off, post feedback is forced to 0 in the working value, but the host value
// keeps the 1. Switching the tap on re-applies that host value. After mirror() copies the forced 0
// into the host value, switching on re-applies 0. A delay that is too short forces 0 as well.
TEST_F(TapRules, PostFeedbackNeedsTheTapOnAndALongEnoughDelay) {
    set(kDelayTimeTap0 + 2, 0.5f);
    set(kAmtPostTap0 + 2, 1.0f);  // tap 3 is off
    EXPECT_EQ(working(kAmtPostTap0 + 2), 0.0f);
    EXPECT_EQ(s.hostValues[kAmtPostTap0 + 2], 1.0f);

    // Switching the tap on re-applies the host's value, which is still the user's.
    set(kOnOffTap0 + 2, 1.0f);
    EXPECT_EQ(working(kAmtPostTap0 + 2), 1.0f);
    set(kOnOffTap0 + 2, 0.0f);
    EXPECT_EQ(working(kAmtPostTap0 + 2), 0.0f);
    // After a block the host reads the forced value, and switching on keeps it off.
    mirror();
    set(kOnOffTap0 + 2, 1.0f);
    EXPECT_EQ(working(kAmtPostTap0 + 2), 0.0f);

    set(kDelayTimeTap0 + 2, 0.01f);
    set(kAmtPostTap0 + 2, 1.0f);
    EXPECT_EQ(working(kAmtPostTap0 + 2), 0.0f);
}
