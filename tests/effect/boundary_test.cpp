// The AEffect boundary (ZoomDel scaling), the status byte, the reset request and the peak meters.
#include "tests/effect/effect_fixture.h"

namespace {

using BoundaryTest = EffectTest;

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
    // The effect's own entry point takes raw values: no scaling there.
    effect->setParameter(kZoomDelay, 4.0f);
    EXPECT_FLOAT_EQ(effect->getParameterInternal(kZoomDelay), 4.0f);
}

TEST_F(BoundaryTest, HostIndicesOutsideTheParametersAreIgnored) {
    createEffect();
    AEffect* e = effect->getAeffect();
    for (VstInt32 index : {-1, 216, 100000}) {
        e->setParameter(e, index, 0.25f);
        EXPECT_EQ(e->getParameter(e, index), 0.0f) << index;
    }
    EXPECT_EQ(e->getParameter(nullptr, 3), 0.0f);
    e->setParameter(nullptr, 3, 0.25f);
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
