// The AEffect boundary (ZoomDel scaling), the status byte, the reset request and the peak meters.
#include "tests/effect/effect_fixture.h"

using namespace tapestrine;

namespace {

using BoundaryTest = EffectTest;

void send(AEffect* e, VstInt32 opcode, float opt, VstIntPtr value = 0) {
    e->dispatcher(e, opcode, 0, value, nullptr, opt);
}

// ZoomDel lives 0..18 inside the effect and 0..1 for the host; only the AEffect functions scale.
TEST_F(BoundaryTest, ZoomDelayIsScaledByEighteenAtTheAEffectOnly) {
    createEffect();
    AEffect* e = effect->getAeffect();
    // Program 0 holds ZoomDel at its raw default of 18.
    EXPECT_FLOAT_EQ(effect->getParameterInternal(kZoomDelay), 18.0f);
    EXPECT_FLOAT_EQ(e->getParameter(e, kZoomDelay), 1.0f);

    e->setParameter(e, kZoomDelay, 0.5f);
    EXPECT_FLOAT_EQ(effect->getParameterInternal(kZoomDelay), 9.0f);
    EXPECT_FLOAT_EQ(e->getParameter(e, kZoomDelay), 0.5f);

    // Every other parameter passes unchanged (continuous ones, which keep any value in 0..1).
    for (VstInt32 index : {kInputGain, kFreqMod}) {
        e->setParameter(e, index, 0.75f);
        EXPECT_FLOAT_EQ(effect->getParameterInternal(index), 0.75f) << index;
    }
    // The effect's own entry point takes raw values: no scaling there (one bar, which the program's
    // Tempo mode keeps).
    effect->setParameter(kZoomDelay, 7.0f);
    EXPECT_FLOAT_EQ(effect->getParameterInternal(kZoomDelay), 7.0f);
}

TEST_F(BoundaryTest, PrivateIndicesPassTheBoundaryAndOthersAreIgnored) {
    createEffect();
    AEffect* e = effect->getAeffect();
    send(e, effSetSampleRate, 44100.0f);
    send(e, effMainsChanged, 0.0f, 1);

    // Read-backs: the tempo, the line length and the rate, as a bridge acting as host reads them.
    EXPECT_EQ(e->getParameter(e, kCurrentTempoProcess), 120.0f);
    EXPECT_EQ(e->getParameter(e, kBufferSize), 352800.0f);
    EXPECT_EQ(e->getParameter(e, kSampleRate), 44100.0f);

    // A private command: one millisecond longer for tap 1 in Time mode.
    e->setParameter(e, kTimeTempoSync, 0.0f);
    e->setParameter(e, kDelayTimeTap0, 0.03125f);  // 250 ms
    e->setParameter(e, kDelayTimeTap0Up, 1.0f);
    EXPECT_EQ(e->getParameter(e, kDelayTimeTap0Proces_ms), 251.0f);
    e->setParameter(e, kMIDILearnVEK417, 1.0f);
    EXPECT_EQ(e->getParameter(e, kMIDILearnVEK417), 1.0f);

    // Outside 0..428 nothing is reached and reads answer 0.
    for (VstInt32 index : {-1, kAllParams + 1, 100000}) {
        e->setParameter(e, index, 0.25f);
        EXPECT_EQ(e->getParameter(e, index), 0.0f) << index;
    }
    EXPECT_EQ(e->getParameter(e, kMIDILearnVEK417), 1.0f);
    EXPECT_EQ(e->getParameter(nullptr, 3), 0.0f);
    e->setParameter(nullptr, 3, 0.25f);
}

TEST_F(BoundaryTest, TextsOutsideTheParametersAreEmptyAndProgramNamesUntouched) {
    createEffect();
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        for (VstInt32 index : {-1, 216, 428}) {
            char text[16] = "stale";
            dispatch(opcode, index, 0, text);
            EXPECT_STREQ(text, "") << opcode << " " << index;
        }
    }
    char name[32] = "untouched";
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, kNumPresets, 0, name), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, kNumPresets - 1, 0, name), 1);
}

TEST_F(BoundaryTest, NewEffectReportsMissingBuffersAndIsNotReady) {
    createEffect();
    EXPECT_EQ(effect->getStatus(), tapestrine::dsp::kStatusBuffersMissing);
    EXPECT_EQ(effect->getEngine().effectReady.load(), 0);
    EXPECT_EQ(effect->getEngine().muteRequest.load(), 0);
    EXPECT_EQ(effect->getEngine().reinitPending.load(), 0);
    EXPECT_EQ(effect->getEngine().editorIdleBusy.load(), 0);
}

TEST_F(BoundaryTest, ResetRequestRaisesBothFlagsAndAWithdrawalClearsBoth) {
    createEffect();
    tapestrine::dsp::EngineState& engine = effect->getEngine();
    effect->requestReset(true);
    EXPECT_EQ(engine.muteRequest.load(), 1);
    EXPECT_EQ(engine.reinitPending.load(), 1);
    // Withdrawn before the next block: nothing is muted or reinitialised.
    effect->requestReset(false);
    EXPECT_EQ(engine.muteRequest.load(), 0);
    EXPECT_EQ(engine.reinitPending.load(), 0);
}

TEST_F(BoundaryTest, PeakReadsReturnThePeaksOnceAndLeaveTheOtherPairAlone) {
    createEffect();
    tapestrine::dsp::EngineState& engine = effect->getEngine();
    const float raised[4] = {0.5f, 0.25f, 0.75f, 0.125f};
    for (int i = 0; i < 4; ++i) engine.peakMeters[i] = raised[i];
    tapestrine::dsp::publishMeterPeaks(engine, engine.meterPeaks);

    float left = -1.0f, right = -1.0f;
    effect->readInputPeaks(&left, &right);
    EXPECT_EQ(left, 0.5f);
    EXPECT_EQ(right, 0.25f);
    effect->readInputPeaks(&left, &right);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);

    effect->readOutputPeaks(&left, &right);
    EXPECT_EQ(left, 0.75f);
    EXPECT_EQ(right, 0.125f);
    effect->readOutputPeaks(&left, &right);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
}

}  // namespace
