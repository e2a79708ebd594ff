// The effect's sample-rate, resume and suspend calls as a host makes them through the dispatcher,
// including allocation failures followed by blocks, suspends, resumes and a reset request.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect/dsp/engine_buffers.h"
#include "platform/os/aligned_memory.h"
#include "tests/effect/effect_fixture.h"

namespace {

using namespace tapestrine::dsp;

class EffectLifecycleTest : public EffectTest {
protected:
    void setRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    void mains(bool on) { dispatch(effMainsChanged, 0, on ? 1 : 0); }
    EngineState& engine() { return effect->getEngine(); }

    // One block of a constant signal; answers whether every output sample is finite.
    bool processBlock() {
        std::vector<float> inL(256, 0.5f), inR(256, -0.5f), outL(256), outR(256);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        AEffect* e = effect->getAeffect();
        e->processReplacing(e, in, out, 256);
        for (int i = 0; i < 256; ++i)
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) return false;
        return true;
    }
};

TEST_F(EffectLifecycleTest, HostOrderThroughTheDispatcher) {
    createEffect();
    EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
    EXPECT_EQ(engine().effectReady.load(), 0);

    setRate(44100.0f);
    EXPECT_EQ(engine().effectReady.load(), 1);
    EXPECT_EQ(engine().reverbReady.load(), 1);
    EXPECT_EQ(engine().bufferLength, 352800);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRunning);
    EXPECT_TRUE(processBlock());

    mains(false);
    EXPECT_EQ(effect->getStatus(), kStatusSuspended);
    EXPECT_EQ(engine().effectReady.load(), 0);
    setRate(43999.0f);
    EXPECT_EQ(effect->getStatus(), kStatusRateOutOfRange);
    EXPECT_EQ(engine().bufferLength, 352800);
    EXPECT_EQ(effect->getSampleRate(), 43999.0f);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRateOutOfRange);
    EXPECT_TRUE(processBlock());

    mains(false);
    setRate(96000.0f);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRunning);
    EXPECT_EQ(engine().bufferLength, 768000);
    EXPECT_EQ(engine().reverbLineMask, 0xffff);
}

TEST_F(EffectLifecycleTest, SuspendSilencesTheDelayAndReverbLines) {
    createEffect();
    setRate(48000.0f);
    mains(true);
    EngineState& e = engine();
    for (DelayLineFrame* line : e.delayBuffers) line[100].lane[2] = 1.0f;
    for (float* line : e.reverbLines) line[e.reverbLineMask] = 1.0f;
    mains(false);
    mains(true);
    for (const DelayLineFrame* line : e.delayBuffers) EXPECT_EQ(line[100].lane[2], 0.0f);
    for (const float* line : e.reverbLines) EXPECT_EQ(line[e.reverbLineMask], 0.0f);
    EXPECT_EQ(e.effectReady.load(), 1);
}

TEST_F(EffectLifecycleTest, AllocationFailureLeavesTheEffectBypassingAndSafe) {
    const unsigned failures[] = {1, kDelayLineCount, kDelayLineCount + 1, kDelayLineCount + kReverbLineCount};
    for (unsigned n : failures) {
        SCOPED_TRACE(n);
        createEffect();
        tapestrine::os::failNthAllocationForTesting(n);
        setRate(44100.0f);
        tapestrine::os::failNthAllocationForTesting(0);
        EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
        EXPECT_EQ(engine().effectReady.load(), 0);
        mains(true);
        EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
        EXPECT_EQ(engine().effectReady.load(), 0);
        EXPECT_TRUE(processBlock());
        effect->requestReset(true);
        EXPECT_TRUE(processBlock());
        effect->reinitDsp();
        EXPECT_EQ(engine().effectReady.load(), 0);
        mains(false);
        mains(true);
        EXPECT_TRUE(processBlock());
        closeEffect();
    }
}

}  // namespace

namespace {

TEST_F(EffectLifecycleTest, ReverbParametersSetUpTheNetworkAndItsDamping) {
    createEffect();
    setRate(96000.0f);
    effect->setParameter(kTypeRev, 1.0f);
    effect->setParameter(kVARiationRev, 0.0f);
    EXPECT_EQ(engine().reverbAlgorithm, 1);
    EXPECT_EQ(engine().reverbReady.load(), 1);

    // Damping changes only the coefficients: at 96 kHz the plate's 0.4 + 0.4 d takes its root.
    effect->setParameter(kDampRev, 1.0f);
    EXPECT_NEAR(engine().reverbCoefficients.damping, std::sqrt(0.8f), 1e-6f);
    effect->setParameter(kDampRev, 0.0f);
    EXPECT_NEAR(engine().reverbCoefficients.damping, std::sqrt(0.4f), 1e-6f);
    EXPECT_NEAR(engine().reverbCoefficients.decay, 0.5f, 1e-6f);
}

}  // namespace
