// The 7.5 Hz glides and the peak meters of a processed sample, on a small numeric fixture: every
// glide starts from 0, so each stage's share of the output is a known power of the same curve
// s(k) = 1 - pole^k after k samples. A glide on the wrong block, a swapped level lane or a meter
// that takes the current instead of the previous output changes the numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

struct GlideCase {
    const char* what;
    int tap;
    TapGroups groups;
};

class Glides : public ::testing::TestWithParam<GlideCase> {};

TEST_P(Glides, LevelsTapGainAndBalanceRiseFromSilenceEachOnItsOwnTarget) {
    const GlideCase c = GetParam();
    auto e = makeRunningEngine();
    switchTapOn(*e, c.tap, 0, 1.0f);  // hears this sample's input
    // Input gain 1, wet 1, dry 0.5, all gliding up from 0.
    const float levels[4] = {1.0f, 1.0f, 0.5f, 0.0f};
    for (int lane = 0; lane < 4; ++lane) {
        e->levelVector[lane] = levels[lane];
        e->levelVectorSmoothed[lane] = 0.0f;
    }
    e->tapGainSmoothed[c.tap] = 0.0f;      // tap gain glides to 1
    e->tapBalanceASmoothed[c.tap] = 0.0f;  // the right side glides to full; the left stays full

    constexpr float kInLeft = 1.0f, kInRight = 0.5f;
    Stereo in(3001);
    std::fill(in.left.begin(), in.left.end(), kInLeft);
    std::fill(in.right.begin(), in.right.end(), kInRight);
    const Stereo out = run(*e, in, 512, c.groups);

    // Input frame in x s, tap gain s; left: dry s x in s + wet s x (in s^2); right: one more s
    // from the gliding balance.
    const double pole = e->slowSmoothPole[0];
    for (size_t k : {size_t(1), size_t(2), size_t(100), size_t(3001)}) {
        const double s = 1.0 - std::pow(pole, double(k));
        const double left = kInLeft * (0.5 * s * s + s * s * s);
        const double right = kInRight * (0.5 * s * s + s * s * s * s);
        EXPECT_NEAR(out.left[k - 1], left, 1e-4 * left) << c.what << " after " << k << " samples";
        EXPECT_NEAR(out.right[k - 1], right, 1e-4 * right) << c.what << " after " << k << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Taps, Glides,
                         ::testing::Values(GlideCase{"tap 1, four-tap processor", 0, TapGroups::Four},
                                           GlideCase{"tap 7, eight-tap processor", 6, TapGroups::Eight}));

TEST(Meters, OutputLanesTakeThePreviousSampleAndInputLanesTheCurrentOne) {
    auto e = makeRunningEngine();
    e->levelVector[2] = e->levelVectorSmoothed[2] = 1.0f;  // dry path only: output = input
    e->levelVector[1] = e->levelVectorSmoothed[1] = 0.0f;
    e->meterPeaks.clear();
    // Rising magnitudes, the loudest in the last sample of the block.
    Stereo in(8);
    for (size_t i = 0; i < in.frames(); ++i) {
        in.left[i] = -0.1f * float(i + 1);
        in.right[i] = 0.05f * float(i + 1);
    }
    run(*e, in, 8);
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(0)), 0.8f);
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(1)), 0.4f);
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(2)), 0.7f);  // the last sample's output reaches the meter next time
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(3)), 0.35f);
    EXPECT_FLOAT_EQ(e->lastOutputLeft, -0.8f);

    e->meterPeaks.clear();
    run(*e, Stereo(1), 1);
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(2)), 0.8f);
    EXPECT_FLOAT_EQ(e->meterPeaks.peek(MeterLane(3)), 0.4f);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
