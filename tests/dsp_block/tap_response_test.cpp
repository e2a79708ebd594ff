// The taps as heard: impulse responses, the width and balance matrix, the limits, and agreement
// between the four-tap and eight-tap processors and between block sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

struct EchoCase {
    const char* what;
    int tap;
    int32_t delay;
    float gain;
    TapGroups groups;
};

class TapImpulse : public ::testing::TestWithParam<EchoCase> {};

TEST_P(TapImpulse, EchoArrivesAtItsDelayWithItsGain) {
    const EchoCase c = GetParam();
    auto e = makeRunningEngine();
    switchTapOn(*e, c.tap, c.delay, c.gain);
    constexpr size_t kAt = 1000;
    const Stereo out = run(*e, impulse(kAt + size_t(c.delay) + 600, kAt, 0.5f, -0.25f), 512, c.groups);

    ASSERT_EQ(nonZero(out.left), std::vector<size_t>{kAt + size_t(c.delay)}) << c.what;
    ASSERT_EQ(nonZero(out.right), std::vector<size_t>{kAt + size_t(c.delay)}) << c.what;
    EXPECT_NEAR(out.left[kAt + size_t(c.delay)], 0.5f * c.gain, 1e-6f * c.gain) << c.what;
    EXPECT_NEAR(out.right[kAt + size_t(c.delay)], -0.25f * c.gain, 1e-6f * c.gain) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapImpulse,
    ::testing::Values(EchoCase{"250 ms on tap 1", 0, 12000, 1.0f, TapGroups::Four},
                      EchoCase{"same sample on tap 3", 2, 0, 0.25f, TapGroups::Four},
                      EchoCase{"+12 dB on tap 4", 3, 777, 4.0f, TapGroups::Four},
                      EchoCase{"tap 6 in the upper group", 5, 4800, 1.0f, TapGroups::Eight},
                      EchoCase{"one frame short of the line", 7, kLine - 1, 1.0f, TapGroups::Eight},
                      EchoCase{"the whole line: eight seconds, not zero", 7, kLine, 1.0f, TapGroups::Eight},
                      EchoCase{"the whole line on tap 1", 0, kLine, 0.5f, TapGroups::Four}));

TEST(TapImpulse, UpperTapsAreSilentInTheFourTapProcessor) {
    auto e = makeRunningEngine();
    switchTapOn(*e, 4, 100, 1.0f);
    const Stereo out = run(*e, impulse(2000, 10, 1.0f, 1.0f), 512, TapGroups::Four);
    EXPECT_TRUE(nonZero(out.left).empty());
}

// Width matrix (sum, diff) and balance (A right, B left) against the source's left and right.
struct MatrixCase {
    const char* what;
    float sum, diff, balanceA, balanceB;
    float expectLeft, expectRight;  // for xL = 1, xR = 0.5
};

class TapMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(TapMatrix, WidthAndBalanceGains) {
    const MatrixCase c = GetParam();
    auto e = makeRunningEngine();
    switchTapOn(*e, 1, 10, 1.0f);
    e->tapWidthSum[1] = c.sum;
    e->tapWidthDiff[1] = c.diff;
    setSettled(e->tapBalanceA, e->tapBalanceASmoothed, 1, c.balanceA);
    setSettled(e->tapBalanceB, e->tapBalanceBSmoothed, 1, c.balanceB);
    const Stereo out = run(*e, impulse(100, 5, 1.0f, 0.5f), 64, TapGroups::Four);
    EXPECT_FLOAT_EQ(out.left[15], c.expectLeft) << c.what;
    EXPECT_FLOAT_EQ(out.right[15], c.expectRight) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Taps, TapMatrix,
                         ::testing::Values(MatrixCase{"ordinary stereo", 2.0f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f},
                                           MatrixCase{"mono", 1.0f, 1.0f, 0.5f, 0.5f, 0.75f, 0.75f},
                                           MatrixCase{"channels exchanged", 0.0f, 2.0f, 0.5f, 0.5f, 0.5f, 1.0f},
                                           MatrixCase{"wider than the source", 2.496449f, -1.494075f, 0.5f, 0.5f,
                                                      0.5f * (2.496449f - 1.494075f * 0.5f),
                                                      0.5f * (2.496449f * 0.5f - 1.494075f)},
                                           MatrixCase{"balance hard left", 2.0f, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f},
                                           MatrixCase{"balance hard right", 2.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f}));

TEST(TapLimits, EachTapAndTheirSumStayWithinSixteen) {
    auto e = makeRunningEngine();
    for (int t = 0; t < kTapCount; ++t) switchTapOn(*e, t, 50, 4.0f);
    // One tap alone: 10 x 4 = 40 is limited to 16; eight of them sum to 128, limited to 16.
    const Stereo out = run(*e, impulse(200, 10, 10.0f, -10.0f), 512, TapGroups::Eight);
    EXPECT_EQ(out.left[60], 16.0f);
    EXPECT_EQ(out.right[60], -16.0f);

    auto single = makeRunningEngine();
    switchTapOn(*single, 0, 50, 4.0f);
    single->levelVector[1] = single->levelVectorSmoothed[1] = 0.5f;
    const Stereo one = run(*single, impulse(200, 10, 10.0f, -10.0f), 512, TapGroups::Four);
    EXPECT_FLOAT_EQ(one.left[60], 8.0f);  // limited to 16 before the wet gain of 0.5
}

TEST(TapSplit, ReverbSendTakesItsShareOutOfTheMix) {
    // With the reverb on in tap mode at AmtRev 0 the sent share comes back through the stage
    // unchanged (but for the denormal offset), so the tap is heard whole; with the reverb off only
    // the dry share is.
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 20, 1.0f);
    e->tapReverbSend[0] = 0.3f;
    e->tapReverbDry[0] = 0.7f;
    const Stereo off = run(*e, impulse(100, 10, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(off.left[30], 0.7f);

    auto on = makeRunningEngine();
    switchTapOn(*on, 0, 20, 1.0f);
    on->tapReverbSend[0] = 0.3f;
    on->tapReverbDry[0] = 0.7f;
    on->reverbOn = 1.0f;
    const Stereo tapMode = run(*on, impulse(100, 10, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(tapMode.left[30], 1.0f);
}

// Taps 1-4 busy with different delays, gains, widths and balances, levels still gliding and
// fades ramping, so that every stage moves while the blocks run.
std::unique_ptr<EngineState> busyEngine(bool upperTapsOn) {
    auto e = makeRunningEngine();
    const int32_t delays[kTapCount] = {0, 37, 480, 9000, 5, 700, 3000, 20000};
    for (int t = 0; t < kTapCount; ++t) {
        switchTapOn(*e, t, delays[t], 0.3f + 0.4f * float(t));
        e->tapWidthSum[t] = 1.0f + 0.1f * float(t);
        e->tapWidthDiff[t] = 0.2f * float(t) - 0.5f;
        e->tapBalanceA[t] = 0.5f - 0.05f * float(t);
        e->tapOnVector[t] = (t < 4 || upperTapsOn) ? 1.0f : 0.0f;
    }
    e->levelVectorSmoothed.fill(0.0f);
    e->levelVector[2] = 0.7f;
    e->tapFadeGains[1] = 0.0f;
    e->tapFadeGains[2] = 0.5f;
    e->tapFadeGains[6] = 0.25f;
    e->tapFadeWait = 2000;
    e->tapFadeCounter = 0;
    return e;
}

bool bitIdentical(const Stereo& a, const Stereo& b) {
    return a.frames() == b.frames() && std::memcmp(a.left.data(), b.left.data(), a.frames() * sizeof(float)) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), a.frames() * sizeof(float)) == 0;
}

TEST(TapProcessors, FourAndEightTapProcessorsAgreeOnTapsOneToFour) {
    const Stereo in = noise(30000, 7);
    auto four = busyEngine(false);
    auto eight = busyEngine(false);
    const Stereo a = run(*four, in, 256, TapGroups::Four);
    const Stereo b = run(*eight, in, 256, TapGroups::Eight);
    EXPECT_TRUE(bitIdentical(a, b));
    // Both fill the lines of taps 5-8 and keep their read positions moving.
    EXPECT_EQ(std::memcmp(four->tapReadPositions, eight->tapReadPositions, sizeof four->tapReadPositions), 0);
    EXPECT_EQ(std::memcmp(four->delayBuffers[kLineLeftTaps5to8], eight->delayBuffers[kLineLeftTaps5to8],
                          sizeof(DelayLineFrame) * (kLine + 1)),
              0);
    // Taps 5-8 keep their fades in the four-tap processor.
    EXPECT_EQ(four->tapFadeGains[6], 0.25f);
    EXPECT_GT(eight->tapFadeGains[6], 0.25f);
}

TEST(TapProcessors, OutputDoesNotDependOnTheBlockSize) {
    const Stereo in = noise(20000, 11);
    Stereo outputs[3];
    const int32_t sizes[3] = {1, 64, 4096};
    for (int k = 0; k < 3; ++k) {
        auto e = busyEngine(true);
        outputs[k] = run(*e, in, sizes[k], TapGroups::Eight);
    }
    EXPECT_TRUE(bitIdentical(outputs[0], outputs[1]));
    EXPECT_TRUE(bitIdentical(outputs[0], outputs[2]));
    EXPECT_FALSE(nonZero(outputs[0].left).empty());
}

}  // namespace
}  // namespace tapestrine::dsp::testing
