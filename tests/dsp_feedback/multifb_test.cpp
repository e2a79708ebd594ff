// MULTIFB's eight separate feedback delays: input enters only the lanes of taps that are on, a tap
// switched off keeps sounding and feeding back while its echoes decay, and no tap's repeats
// reach another tap's lane.
#include <gtest/gtest.h>

#include <random>

#include "tests/dsp_feedback/feedback_rig.h"

namespace tapestrine::dsp::testing {
namespace {

// Tap 1 (delay 50, pre send 0.5) hears an impulse at sample 0 and is switched off at sample 10;
// a second impulse follows at sample 20. In MULTIFB its echoes go on decaying and the second
// impulse never enters its lane; in the eight-tap order the switched-off tap is silent.
TEST(MultiFb, ASwitchedOffTapKeepsSoundingUntilItsEchoesDecay) {
    for (int32_t mode : {kMultiFb, kTapestrine}) {
        FeedbackRig rig;
        rig.setMode(mode);
        rig.setTap(0, 50, 0.5f, false);
        std::vector<RigSample> out;
        for (int n = 0; n < 260; ++n) {
            if (n == 10) rig.tapOn[0] = 0.0f;
            out.push_back(rig.step(n == 0 || n == 20 ? 1.0f : 0.0f, 0.0f));
        }
        const bool multiFb = mode == kMultiFb;
        float level = 1.0f;
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(out[size_t(50 * k)].tapLeft[0], multiFb ? level : 0.0f) << "repeat " << k;
            level *= 0.5f;
        }
        EXPECT_EQ(out[70].readLeft[0], multiFb ? 0.0f : 1.0f) << "the second impulse in the lane";
        EXPECT_EQ(out[70].tapLeft[0], 0.0f);
    }
}

// Two taps with their own delays and sends: each lane repeats at its own loop only.
TEST(MultiFb, NoTapFeedsAnotherTapsLane) {
    FeedbackRig rig;
    rig.setMode(kMultiFb);
    for (int t = 0; t < kTapCount; ++t) rig.setTap(t, 3000 + t, 0.0f, false);
    rig.setTap(0, 30, 0.5f, false);
    rig.setTap(1, 45, 0.25f, true);
    const auto out = rig.impulse(400, 1.0f, 0.0f);
    for (int32_t n = 1; n < 400; ++n) {
        const bool firstEcho = n % 30 == 0;
        const bool secondEcho = n >= 45 && (n - 45) % 46 == 0;
        ASSERT_EQ(out[size_t(n)].tapLeft[0] != 0.0f, firstEcho) << "tap 1 at " << n;
        ASSERT_EQ(out[size_t(n)].tapLeft[1] != 0.0f, secondEcho) << "tap 2 at " << n;
    }
    EXPECT_EQ(out[90].tapLeft[0], 0.25f);
    EXPECT_EQ(out[45 + 2 * 46].tapLeft[1], 0.0625f);
}

// Every tap off: nothing of the input reaches the lines.
TEST(MultiFb, EveryTapOffKeepsTheInputOutOfTheLines) {
    FeedbackRig rig;
    rig.setMode(kMultiFb);
    for (float& on : rig.tapOn) on = 0.0f;
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int n = 0; n < 300; ++n) rig.step(noise(rng), noise(rng));
    for (int line = 0; line < kDelayLineCount; ++line)
        for (int32_t n = 0; n < 300; ++n)
            for (int j = 0; j < 4; ++j) ASSERT_EQ(rig.frame(line, n).lane[j], 0.0f) << line << " " << n << " " << j;
}

}  // namespace
}  // namespace tapestrine::dsp::testing
