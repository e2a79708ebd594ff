// Values a host may send that no control ever would: NaN and infinities are ignored, anything
// else is clamped to its range before a table index is derived, and indices outside the effect's
// number space are ignored. After any of them every derived index stays inside its table.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/effect_apply/apply_fixture.h"

namespace {

// Tests whether a pointer lands inside the state object's own bytes, using the half-open range
// [start, start + sizeof). Pointer-selected inputs that pass this cannot point at memory outside
// the engine state.
bool inside(const void* p, const tapestrine::dsp::EngineState& s) {
    const auto* begin = reinterpret_cast<const char*>(&s);
    const auto* at = static_cast<const char*>(p);
    return at >= begin && at < begin + sizeof(s);
}

// Checks every derived index, count and coefficient against the range of the table or line it
// feeds. Tap delays and the bar span are bounded by the buffer length.
void expectEverythingInside(const tapestrine::dsp::EngineState& s) {
    EXPECT_GE(s.lfoNumeratorIndex, 0);
    EXPECT_LE(s.lfoNumeratorIndex, 4);
    EXPECT_GE(s.lfoDenominatorIndex, 0);
    EXPECT_LE(s.lfoDenominatorIndex, 12);
    EXPECT_GE(s.selectedFbTap, 0);
    EXPECT_LE(s.selectedFbTap, 7);
    EXPECT_GE(s.followerSource, 0);
    EXPECT_LE(s.followerSource, 9);
    // Shapes accept 0 to 5 or exactly 10, so a plain 0-to-10 range check would let 6 to 9 through.
    EXPECT_TRUE(s.lfoShape >= 0 && (s.lfoShape <= 5 || s.lfoShape == 10));
    EXPECT_GE(s.lfoWave, 0);
    EXPECT_LE(s.lfoWave, 4);
    EXPECT_TRUE(s.fbFilterType >= 0 && (s.fbFilterType <= 5 || s.fbFilterType == 10));
    EXPECT_GE(s.feedbackMode, 0);
    EXPECT_LE(s.feedbackMode, 2);
    EXPECT_GE(s.tempoBpm, 30.0f);
    EXPECT_LE(s.tempoBpm, 350.0f);
    EXPECT_GE(s.zoomDelay, 0.0f);
    EXPECT_LE(s.zoomDelay, 18.0f);
    EXPECT_GE(s.noteDivision, 1);
    EXPECT_LE(s.noteDivision, 192);
    EXPECT_TRUE(std::isfinite(s.noteUnitSamples) && s.noteUnitSamples > 0.0f);
    EXPECT_GE(s.barSpanSamples, 0);
    EXPECT_LE(s.barSpanSamples, s.bufferLength);
    for (int j = 0; j < 8; ++j) {
        EXPECT_TRUE(s.filterType[j] >= 0 && (s.filterType[j] <= 7 || s.filterType[j] == 10)) << j;
        EXPECT_GE(s.filterKind[j], 0);
        EXPECT_LE(s.filterKind[j], 8);
        EXPECT_GE(s.tapDelaySamples[j], 0) << j;
        EXPECT_LE(s.tapDelaySamples[j], s.bufferLength) << j;
        EXPECT_GE(s.tapNoteUnits[j], 0) << j;
        EXPECT_TRUE(std::isfinite(s.filterQ[j]) && std::isfinite(s.filterGain[j]) && std::isfinite(s.driveShape[j]));
        EXPECT_TRUE(std::isfinite(s.tapGain[j]) && std::isfinite(s.tapWidthSum[j]) &&
                    std::isfinite(s.filterCutoffHz[j]));
        // Feedback and send sources are pointers chosen from indices, so a bad index would show up
        // here as a pointer leaving the state.
        EXPECT_TRUE(inside(s.tapOwnFeedbackLeft[j], s) && inside(s.tapOwnFeedbackRight[j], s));
        EXPECT_TRUE(inside(s.tapSendLeft[j], s) && inside(s.tapSendRight[j], s));
        // The phase selector must be exactly 0 or 1, not merely inside that range.
        EXPECT_TRUE(s.lfoPhaseSelect[j] == 0.0f || s.lfoPhaseSelect[j] == 1.0f);
    }
    EXPECT_TRUE(inside(s.followerInputLeft, s) && inside(s.followerInputRight, s));
    EXPECT_TRUE(inside(s.masterFeedbackInputLeft, s) && inside(s.masterFeedbackInputRight, s));
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(std::isfinite(s.levelVector[k]));
        EXPECT_TRUE(std::isfinite(s.fbFilterQ[k]));
    }
    EXPECT_TRUE(std::isfinite(s.lfoRateHz) && std::isfinite(s.lfoPhaseStep));
    EXPECT_TRUE(std::isfinite(s.envelopeFastCoef) && std::isfinite(s.envelopeSlowCoef));
    // Every host slot and every working slot must stay finite.
    for (int k = 0; k < kNumParams; ++k)
        EXPECT_TRUE(std::isfinite(s.hostValues[k]) && std::isfinite(s.working[k])) << k;
}

}  // namespace

class HostileValues : public ApplyTest {};

TEST_F(HostileValues, EveryIndexSetToEveryBadValueStaysInsideItsTables) {
    // The list covers NaN, values below the range, the range ends, the middle, values above it, a
    // huge value and both infinities.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            -1.0f,
                            0.0f,
                            0.5f,
                            1.0f,
                            2.0f,
                            1e9f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Both rates are run because derived sample counts depend on the rate.
    for (float rate : {44100.0f, 192000.0f}) {
        useRate(rate);
        for (float v : values) {
            // Every index from two below the number space to two above it gets the same value in
            // turn, so each later index is applied on top of whatever the earlier ones left.
            for (int32_t index = -2; index <= kAllParams + 2; ++index) set(index, v);
            SCOPED_TRACE(testing::Message() << rate << " Hz, value " << v);
            expectEverythingInside(s);
        }
        // The same in Tempo mode, where note delays are fitted to bars.
        set(kTimeTempoSync, 0.5f);
        for (float v : values) {
            // The same pass in Tempo mode covers the working parameters, then every delay step
            // index from the first tap's down step up to seven past its up step.
            for (int32_t index = 0; index < kNumParams; ++index) set(index, v);
            for (int32_t index = kDelayTimeTap0Down; index <= kDelayTimeTap0Up + 7; ++index) set(index, v);
            SCOPED_TRACE(testing::Message() << rate << " Hz tempo mode, value " << v);
            expectEverythingInside(s);
        }
    }
}

// Sets one real value first, then clears the hooks, so only calls made by the NaN and infinity
// pushes are counted afterwards.
TEST_F(HostileValues, NanAndInfinityChangeNothing) {
    set(kGainTap0, 0.3f);
    hooks.clear();
    const std::vector<float> hostBefore(s.hostValues, s.hostValues + kNumParams);
    const std::vector<float> workingBefore(s.working, s.working + kNumParams);
    // Raising the MIDI-learn flag detects any push that is treated as a change, because a change
    // clears the flag.
    s.midiLearnFlag = 1.0f;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        for (int32_t index = 0; index <= kAllParams; ++index) set(index, bad);
    }
    EXPECT_EQ(std::vector<float>(s.hostValues, s.hostValues + kNumParams), hostBefore);
    EXPECT_EQ(std::vector<float>(s.working, s.working + kNumParams), workingBefore);
    EXPECT_EQ(s.midiLearnFlag, 1.0f);
    EXPECT_TRUE(hooks.editorCalls.empty());
    EXPECT_EQ(hooks.programStores, 0);
}

// None of these indices may count as a change, reach the editor or store a program.
TEST_F(HostileValues, IndicesOutsideTheNumberSpaceAreIgnored) {
    s.midiLearnFlag = 1.0f;
    for (int32_t index : {-1, -500, kAllParams + 1, 500, 100000}) set(index, 0.5f);
    EXPECT_EQ(s.midiLearnFlag, 1.0f);
    EXPECT_TRUE(hooks.editorCalls.empty());
    EXPECT_EQ(hooks.programStores, 0);
}

// Each case gives an out-of-range value and the working value it must be clamped to. For example,
// zoom 19 becomes 18, mode 5 becomes 2 and gain 2 becomes 1.
TEST_F(HostileValues, OutOfRangeValuesAreClampedBeforeUse) {
    struct Case {
        int32_t index;
        float value;
        float working;
    };
    const Case cases[] = {
        {kNumMod, 1.5f, 1.0f},   {kNumMod, -0.5f, 0.0f},       {kDenomMod, 9.0f, 1.0f},    {kSourceMod, 3.0f, 1.0f},
        {kSelectFB, 7.0f, 1.0f}, {kCurrentTempo, -4.0f, 0.0f}, {kZoomDelay, 19.0f, 18.0f}, {kZoomDelay, -1.0f, 0.0f},
        {kModeFB, 5.0f, 2.0f},   {kGainTap0, 2.0f, 1.0f},      {kModeFB, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        set(c.index, c.value);
        EXPECT_EQ(working(c.index), c.working) << c.index << " " << c.value;
    }
    // Tempo −4 is clamped to 0, which maps to 30 BPM, the bottom of the range, since BPM = 30 +
    // 320 × value.
    EXPECT_EQ(s.tempoBpm, 30.0f);
    // Clamping also rewrites the host value, not only the working one.
    EXPECT_EQ(s.hostValues[kGainTap0], 1.0f);
}
