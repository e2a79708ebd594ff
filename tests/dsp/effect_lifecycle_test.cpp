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
    // The rate travels in the float argument of the dispatcher call, with index and value both
    // zero.
    void setRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
    // Value 1 resumes the effect and 0 suspends it, as the status checks in the tests below show.
    void mains(bool on) { dispatch(effMainsChanged, 0, on ? 1 : 0); }
    EngineState& engine() { return effect->getEngine(); }

    // One block of a constant signal; answers whether every output sample is finite.
    bool processBlock() {
        // 256 frames of a constant input, 0.5 on the left and -0.5 on the right, so any non-finite
        // output comes from the effect itself.
        std::vector<float> inL(256, 0.5f), inR(256, -0.5f), outL(256), outR(256);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        AEffect* e = effect->getAeffect();
        // The call goes through the AEffect function pointer, as a host makes it.
        e->processReplacing(e, in, out, 256);
        for (int i = 0; i < 256; ++i)
            if (!std::isfinite(outL[i]) || !std::isfinite(outR[i])) return false;
        return true;
    }
};

TEST_F(EffectLifecycleTest, HostOrderThroughTheDispatcher) {
    createEffect();
    // A freshly created effect has no rate yet, so it has no lines and reports buffers missing.
    EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
    EXPECT_EQ(engine().effectReady.load(), 0);

    setRate(44100.0f);
    EXPECT_EQ(engine().effectReady.load(), 1);
    EXPECT_TRUE(reverbAllocated(engine().reverb));
    // At 44100 Hz the line holds 352800 frames, eight seconds; 96000 Hz below gives 768000 by the
    // same rule.
    EXPECT_EQ(engine().bufferLength, 352800);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRunning);
    EXPECT_TRUE(processBlock());

    mains(false);
    EXPECT_EQ(effect->getStatus(), kStatusSuspended);
    EXPECT_EQ(engine().effectReady.load(), 0);
    // 43999 Hz is below the supported range: the rate is recorded as given, but the line keeps its
    // 44100 Hz size.
    setRate(43999.0f);
    EXPECT_EQ(effect->getStatus(), kStatusRateOutOfRange);
    EXPECT_EQ(engine().bufferLength, 352800);
    EXPECT_EQ(effect->getSampleRate(), 43999.0f);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRateOutOfRange);
    // Even at a refused rate, a block must still produce finite output.
    EXPECT_TRUE(processBlock());

    mains(false);
    setRate(96000.0f);
    mains(true);
    EXPECT_EQ(effect->getStatus(), kStatusRunning);
    EXPECT_EQ(engine().bufferLength, 768000);
    EXPECT_EQ(engine().reverb.mask, 0xffff);
}

TEST_F(EffectLifecycleTest, SuspendSilencesTheDelayAndReverbLines) {
    createEffect();
    setRate(48000.0f);
    mains(true);
    EngineState& e = engine();
    // Markers at frame 100 of each delay line and at the last sample of each reverb line, so a
    // clear has to reach both positions.
    for (DelayLineFrame* line : e.delayBuffers) line[100].lane[2] = 1.0f;
    for (float* line : e.reverb.lines) line[e.reverb.mask] = 1.0f;
    mains(false);
    mains(true);
    for (const DelayLineFrame* line : e.delayBuffers) EXPECT_EQ(line[100].lane[2], 0.0f);
    for (const float* line : e.reverb.lines) EXPECT_EQ(line[e.reverb.mask], 0.0f);
    EXPECT_EQ(e.effectReady.load(), 1);
}

TEST_F(EffectLifecycleTest, AllocationFailureLeavesTheEffectBypassingAndSafe) {
    // Failure points: the first allocation, the kDelayLineCount-th, the one after it, and the last
    // of a rate change.
    const unsigned failures[] = {1, kDelayLineCount, kDelayLineCount + 1, kDelayLineCount + kReverbLineCount};
    for (unsigned n : failures) {
        SCOPED_TRACE(n);
        createEffect();
        // Injection is switched off right after the rate change, so later allocations in this pass
        // succeed; 0 disables it.
        tapestrine::os::failNthAllocationForTesting(n);
        setRate(44100.0f);
        tapestrine::os::failNthAllocationForTesting(0);
        EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
        EXPECT_EQ(engine().effectReady.load(), 0);
        mains(true);
        EXPECT_EQ(effect->getStatus(), kStatusBuffersMissing);
        EXPECT_EQ(engine().effectReady.load(), 0);
        EXPECT_TRUE(processBlock());
        // With buffers missing, a reset request followed by a block must still give finite output.
        effect->requestReset(true);
        EXPECT_TRUE(processBlock());
        // Reinitialisation must not declare the engine ready while lines are missing.
        effect->reinitDsp();
        EXPECT_EQ(engine().effectReady.load(), 0);
        mains(false);
        mains(true);
        EXPECT_TRUE(processBlock());
        // Each pass creates its own effect and closes it before the next one.
        closeEffect();
    }
}

}  // namespace

namespace {

// Parameter values set from the host are checked only after a block has been processed.
TEST_F(EffectLifecycleTest, ReverbParametersReachTheNetworkAtTheNextBlock) {
    createEffect();
    setRate(96000.0f);
    mains(true);
    effect->setParameter(kTypeRev, 1.0f);
    effect->setParameter(kVARiationRev, 0.0f);
    effect->setParameter(kDampRev, 1.0f);
    ASSERT_TRUE(processBlock());
    EXPECT_EQ(engine().reverb.algorithm, kLegacyPlate);
    EXPECT_TRUE(engine().reverb.running);

    // Damping changes only the coefficients: at 96 kHz the plate's 0.4 + 0.4 d takes its root.
    EXPECT_NEAR(engine().reverb.coefficients.damping, std::sqrt(0.8f), 1e-6f);
    effect->setParameter(kDampRev, 0.0f);
    ASSERT_TRUE(processBlock());
    EXPECT_NEAR(engine().reverb.coefficients.damping, std::sqrt(0.4f), 1e-6f);
    // Decay stays at 0.5 while damping moves, so damping changes nothing else.
    EXPECT_NEAR(engine().reverb.coefficients.decay, 0.5f, 1e-6f);
}

}  // namespace
