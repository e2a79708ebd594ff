// Tap filter and drive rules: type to kind, Q and gain curves, the PEAK filter's cut/boost move,
// state clearing, and the drive selectors.
#include <cmath>

#include "tests/effect_apply/apply_fixture.h"

namespace {
float db(float g) {
    return std::pow(10.0f, g / 20.0f);
}
float type(int t) {
    return choiceValue(t, 8);
}
}  // namespace

class FilterRules : public ApplyTest {};

TEST_F(FilterRules, TypeChoosesKindQAndGain) {
    set(kResoBandFilter0 + 1, 0.5f);
    set(kGainFilter0 + 1, 0.75f);  // +9 dB on a boost curve
    struct Case {
        int type;
        int kind;
        float q;
        float gain;
    };
    const float qWide = db(43.0f * 0.5f - 3.0f);
    const float qNarrow = db(27.0f * 0.5f - 3.0f);
    const Case cases[] = {
        {1, 1, qWide, db(9.0f)},     // BPF
        {3, 4, qNarrow, db(9.0f)},   // PEAK boost
        {4, 5, qNarrow, db(9.0f)},   // LSHB
        {5, 6, qNarrow, db(-9.0f)},  // LSHC
        {6, 7, qNarrow, db(9.0f)},   // HSHB
        {7, 8, qNarrow, db(-9.0f)},  // HSHC
        {0, 0, qNarrow, db(-9.0f)},  // LPF keeps the gain it had
        {2, 2, qNarrow, db(-9.0f)},  // HPF likewise
    };
    for (const Case& c : cases) {
        set(kTypeFilter0 + 1, type(c.type));
        EXPECT_EQ(s.filterType[1], c.type);
        EXPECT_EQ(s.filterKind[1], c.kind) << c.type;
        EXPECT_NEAR(s.filterQ[1], c.q, 1e-4f * c.q) << c.type;
        EXPECT_NEAR(s.filterGain[1], c.gain, 1e-4f) << c.type;
        // A type change takes the gain at once, without a glide.
        EXPECT_EQ(s.filterGainSmoothed[1], s.filterGain[1]);
        EXPECT_FLOAT_EQ(s.filterGainRoot[1], std::sqrt(2.0f * s.filterGain[1]));
        EXPECT_EQ(s.filterGainRootSmoothed[1], s.filterGainRoot[1]);
    }
}

// PEAK's Q follows its resonance on the narrow curve, for cut and boost alike, whichever of type,
// resonance and gain came last: the same program sounds the same whatever was loaded before it.
TEST_F(FilterRules, PeakQIsTheSameWhicheverParameterCameLast) {
    const float qNarrow = db(27.0f * 0.5f - 3.0f);
    set(kResoBandFilter0, 0.5f);
    set(kGainFilter0, 0.25f);  // cut
    set(kTypeFilter0, type(3));
    ASSERT_EQ(s.filterKind[0], 3);
    EXPECT_NEAR(s.filterQ[0], qNarrow, 1e-4f);
    EXPECT_NEAR(s.filterGain[0], db(9.0f), 1e-4f);  // cut by 9 dB, held as its magnitude

    set(kGainFilter0, 0.875f);  // moves to boost (+13.5 dB)
    EXPECT_EQ(s.filterKind[0], 4);
    EXPECT_NEAR(s.filterQ[0], qNarrow, 1e-4f);
    EXPECT_NEAR(s.filterGain[0], db(13.5f), 1e-4f);
    // Only the targets move on a gain change; the smoothed gain keeps gliding from where it was.
    EXPECT_NEAR(s.filterGainSmoothed[0], db(9.0f), 1e-4f);

    set(kResoBandFilter0, 0.5f);
    EXPECT_NEAR(s.filterQ[0], qNarrow, 1e-4f);
    set(kGainFilter0, 0.125f);  // back to cut, then the resonance again
    set(kResoBandFilter0, 0.5f);
    EXPECT_NEAR(s.filterQ[0], qNarrow, 1e-4f);
}

TEST_F(FilterRules, TypeAndSwitchClearOnlyTheirTapsState) {
    for (tapestrine::dsp::Lanes8& block : s.filterState) block.fill(0.7f);
    set(kTypeFilter0 + 2, type(2));
    for (const tapestrine::dsp::Lanes8& block : s.filterState) {
        EXPECT_EQ(block[2], 0.0f);
        EXPECT_EQ(block[3], 0.7f);
    }
    for (tapestrine::dsp::Lanes8& block : s.filterState) block.fill(0.7f);
    set(kTypeFilter0 + 2, type(2));  // unchanged type: state kept
    EXPECT_EQ(s.filterState[0][2], 0.7f);
    set(kActiveFilter0 + 2, 1.0f);
    EXPECT_EQ(s.filterState[5][2], 0.0f);
    EXPECT_EQ(s.filterWet[2], 1.0f);
    EXPECT_EQ(s.filterDry[2], 0.0f);
}

TEST_F(FilterRules, ProgramApplicationSetsEveryTypeUpAgain) {
    for (tapestrine::dsp::Lanes8& block : s.filterState) block.fill(0.7f);
    hooks.applying = true;
    set(kTypeFilter0 + 4, working(kTypeFilter0 + 4));  // the same type
    EXPECT_EQ(s.filterState[0][4], 0.0f);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(s.filterType[j], j == 4 ? 0 : 10);
}

TEST_F(FilterRules, CutoffModulationAndDriveCurves) {
    set(kCutFilter0 + 6, 0.0f);
    EXPECT_FLOAT_EQ(s.filterCutoffHz[6], 20.0f);
    set(kCutFilter0 + 6, 1.0f);
    EXPECT_NEAR(s.filterCutoffHz[6], 20000.0f, 1.0f);

    set(kDepthFilter0 + 6, 1.0f);
    set(kSourceFilter0 + 6, 0.25f);
    EXPECT_FLOAT_EQ(s.modAmountA[6], 0.75f);
    EXPECT_FLOAT_EQ(s.modAmountB[6], 0.25f);
    set(kDepthFilter0 + 6, 0.0f);
    EXPECT_FLOAT_EQ(s.modAmountA[6], -0.75f);

    for (auto [v, shape] : {std::pair{0.0f, 100.0f}, {0.5f, 1.0f}, {1.0f, 0.1f}, {0.25f, 10.0f}}) {
        set(kSaturationDrv0 + 6, v);
        EXPECT_NEAR(s.driveShape[6], shape, shape * 1e-5f) << v;
    }

    // 1: the tap's cutoff follows LFO output B, 0: output A.
    set(kPhaseFilter0 + 6, 0.7f);
    EXPECT_EQ(s.lfoPhaseSelect[6], 1.0f);
    set(kPhaseFilter0 + 6, 0.2f);
    EXPECT_EQ(s.lfoPhaseSelect[6], 0.0f);
}

TEST_F(FilterRules, DriveSelectors) {
    struct Case {
        float on, pre;
        float preWet, preDry, postWet, postDry;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0, 1, 0, 1},
        {1.0f, 1.0f, 1, 0, 0, 1},
        {1.0f, 0.0f, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        set(kActiveDrv0 + 3, c.on);
        set(kPrePostDrv0 + 3, c.pre);
        EXPECT_EQ(s.preDriveWet[3], c.preWet);
        EXPECT_EQ(s.preDriveDry[3], c.preDry);
        EXPECT_EQ(s.postDriveWet[3], c.postWet);
        EXPECT_EQ(s.postDriveDry[3], c.postDry);
    }
}
