// The tap bank's per-sample steps run on four lanes at once (Vec4) and on one tap at a time
// (Scalar); the scalar form is the reference, and the two must agree bit for bit for every tap,
// including the limit and NaN handling of the SSE minimum and maximum. So must the taps' four
// sums taken at once and one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "effect/dsp/output_mix.h"
#include "effect/dsp/scalar_lane.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {
namespace {

// Two banks with the same random state, and delay lines whose frames hold random samples.
struct Fixture {
    TapBankState a, b;
    DelayLineFrame left[64] = {}, right[64] = {};
    int32_t readPositions[kTapCount] = {};

    explicit Fixture(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> any(-3.0f, 3.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (Lanes8* block : {&a.tapGain, &a.tapGainSmoothed, &a.tapWidthSum, &a.tapWidthDiff, &a.tapBalanceA,
                              &a.tapBalanceASmoothed, &a.tapBalanceB, &a.tapBalanceBSmoothed})
            for (float& v : block->v) v = any(random);
        for (int t = 0; t < kTapCount; ++t) {
            a.tapFadeGains[t] = unit(random);
            a.tapOnVector[t] = t % 3 == 0 ? 0.0f : 1.0f;
            readPositions[t] = static_cast<int32_t>(random() % 64);
        }
        a.tapFadeStep.fill(0.01f);
        for (int f = 0; f < 64; ++f)
            for (int j = 0; j < 4; ++j) {
                left[f].lane[j] = 40.0f * any(random);  // beyond the limit now and then
                right[f].lane[j] = any(random);
            }
        left[readPositions[2]].lane[2] = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(static_cast<void*>(&b), &a, sizeof a);
    }
};

bool sameBits(float x, float y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(TapLanes, FourLanesGiveTheBitsOfOneTapAtATime) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Fixture f(seed);
        const Vec4 gain4 = Vec4::broadcast(0.3f), pole4 = Vec4::broadcast(0.7f);
        const Scalar gain1 = Scalar::broadcast(0.3f), pole1 = Scalar::broadcast(0.7f);
        float left4[kTapCount], right4[kTapCount], left1[kTapCount], right1[kTapCount];
        for (int g = 0; g < 2; ++g) {
            glideTaps(f.a.tapGainSmoothed, f.a.tapGain, 4 * g, gain4, pole4);
            fadeAndReadTaps<Vec4>(f.a, 4 * g, true, f.left, f.right, f.readPositions);
            const TapOutput<Vec4> out = limitTap<Vec4>(f.a, 4 * g, tapBalance<Vec4>(f.a, 4 * g));
            out.left.store(left4 + 4 * g);
            out.right.store(right4 + 4 * g);
        }
        for (int t = 0; t < kTapCount; ++t) {
            glideTaps(f.b.tapGainSmoothed, f.b.tapGain, t, gain1, pole1);
            fadeAndReadTaps<Scalar>(f.b, t, true, f.left, f.right, f.readPositions);
            const TapOutput<Scalar> out = limitTap<Scalar>(f.b, t, tapBalance<Scalar>(f.b, t));
            left1[t] = out.left.v;
            right1[t] = out.right.v;
        }
        for (int t = 0; t < kTapCount; ++t) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", tap " << t);
            EXPECT_TRUE(sameBits(left4[t], left1[t])) << left4[t] << " " << left1[t];
            EXPECT_TRUE(sameBits(right4[t], right1[t])) << right4[t] << " " << right1[t];
            EXPECT_TRUE(sameBits(f.a.tapFadeGains[t], f.b.tapFadeGains[t]));
            EXPECT_TRUE(sameBits(f.a.tapGainSmoothed[t], f.b.tapGainSmoothed[t]));
            EXPECT_LE(std::fabs(left4[t]), kTapLimit);
        }
    }
}

// The taps' mix and sends summed and limited four at a time give the bits of the one-at-a-time
// sums and limits, at and beyond the limit, for signed zeros and for NaN.
TEST(TapLanes, FourSumsAtOnceMatchTheSumsOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float lanes[][4] = {
        {1.0f, -2.0f, 0.5f, 0.25f},   {16.0f, 0.0f, 0.0f, 0.0f},      {8.0f, 8.0f, 1e-7f, 0.0f},
        {-16.0f, -1e-6f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f, -0.0f},   {0.0f, -0.0f, 0.0f, -0.0f},
        {40.0f, -3.0f, 2.0f, 1.0f},   {-40.0f, 3.0f, -2.0f, 1.0f},    {nan, 1.0f, 2.0f, 3.0f},
        {1e30f, 1e30f, -1e30f, 5.0f}, {3.0e38f, 3.0e38f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.3f, 0.4f},
    };
    constexpr int n = sizeof(lanes) / sizeof(lanes[0]);
    for (int k = 0; k < n; ++k) {
        const auto vec = [&](int j) { return Vec4::lanes(lanes[j][0], lanes[j][1], lanes[j][2], lanes[j][3]); };
        const Vec4 mixL = vec(k), mixR = vec((k + 1) % n), sendL = vec((k + 2) % n), sendR = vec((k + 5) % n);
        const TapSums once = limitedTapSums(mixL, mixR, sendL, sendR);
        const TapSums apart = limitedTapSums(sumLanes(mixL), sumLanes(mixR), sumLanes(sendL), sumLanes(sendR));
        SCOPED_TRACE(::testing::Message() << "row " << k);
        EXPECT_TRUE(sameBits(once.mixLeft, apart.mixLeft)) << once.mixLeft << " " << apart.mixLeft;
        EXPECT_TRUE(sameBits(once.mixRight, apart.mixRight)) << once.mixRight << " " << apart.mixRight;
        EXPECT_TRUE(sameBits(once.sendLeft, apart.sendLeft)) << once.sendLeft << " " << apart.sendLeft;
        EXPECT_TRUE(sameBits(once.sendRight, apart.sendRight)) << once.sendRight << " " << apart.sendRight;
    }
}

}  // namespace
}  // namespace tapestrine::dsp
