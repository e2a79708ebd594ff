// Switching the feedback mode re-routes the network without touching the lines: echoes already
// in a lane go on under the new mode's loop, and switching back and forth at maximum feedback
// stays within the limits.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/dsp_feedback/feedback_rig.h"

namespace tapestrine::dsp::testing {
namespace {

// Tap 1 (delay 40, pre send 0.5): TAPESTRINE repeats after 40, MULTITAP (the module at unit
// gain on the send) after 41, MULTIFB after 40 again; each repeat halves.
TEST(ModeSwitch, EchoesInTheLanesCarryOnUnderTheNewLoop) {
    FeedbackRig rig;
    for (int t = 1; t < kTapCount; ++t) rig.setTap(t, 3000 + t, 0.0f, false);
    rig.setTap(0, 40, 0.5f, false);
    std::vector<RigSample> out;
    for (int n = 0; n < 260; ++n) {
        if (n == 60) {
            rig.setMode(kMultiTap);
            rig.setMaster(1.0f, 0.0f, 1.0f);
        }
        if (n == 130) rig.setMode(kMultiFb);
        out.push_back(rig.step(n == 0 ? 1.0f : 0.0f, 0.0f));
    }
    const struct {
        int32_t at;
        float level;
    } repeats[] = {{40, 1.0f}, {80, 0.5f}, {121, 0.25f}, {162, 0.125f}, {202, 0.0625f}, {242, 0.03125f}};
    int32_t next = 0;
    for (int32_t n = 1; n < 260; ++n) {
        const bool echo = next < 6 && repeats[next].at == n;
        EXPECT_EQ(out[size_t(n)].tapLeft[0], echo ? repeats[next].level : 0.0f) << "sample " << n;
        if (echo) ++next;
    }
}

// Every tap sending at full amount, half of them after their processing at four times their
// gain, the module at unit gain with a resonant filter and drive, loud noise, and the mode
// cycling every tenth of a second: every output within its limit and finite.
TEST(ModeSwitch, CyclingModesAtMaximumFeedbackStaysBounded) {
    for (float rate : {48000.0f, 192000.0f}) {
        FeedbackRig rig(rate);
        for (int t = 0; t < kTapCount; ++t) {
            rig.setTap(t, 5 + 37 * t, 1.0f, t % 2 == 1);
            rig.tapGain[t] = 4.0f;
        }
        rig.fb.fbFilterOn = 1.0f;
        rig.fb.fbFilterType = kSvfBandPass;
        rig.fb.fbFilterOutput = kSvfBandPass;
        rig.fb.fbFilterQ.fill(0.2512f);
        rig.fb.fbDriveOn = 1.0f;
        rig.fb.fbDriveShape.fill(1.0f);
        rig.bank.cutoff.fbFilterCutoffHz = 3000.0f;
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> noise(-4.0f, 4.0f);
        const int32_t modes[] = {kTapestrine, kMultiTap, kMultiFb};
        const int period = int(rate / 10);
        for (int n = 0; n < 12 * period; ++n) {
            if (n % period == 0) {
                rig.setMode(modes[(n / period) % 3]);
                if (rig.fb.feedbackMode != kMultiFb) rig.setMaster(1.0f, 0.3f, 0.6f);
            }
            const RigSample out = rig.step(noise(rng), noise(rng));
            const std::string what = "mode " + std::to_string(rig.fb.feedbackMode) + " at " + std::to_string(int(rate));
            for (int t = 0; t < kTapCount; ++t) {
                ASSERT_LE(std::fabs(out.tapLeft[t]), kTapLimit) << what << ", sample " << n;
                ASSERT_LE(std::fabs(out.tapRight[t]), kTapLimit) << what << ", sample " << n;
                ASSERT_TRUE(std::isfinite(out.readLeft[t]) && std::isfinite(out.readRight[t])) << what;
            }
            for (int j = 0; j < 4; ++j) ASSERT_LE(std::fabs(rig.fb.masterFeedbackSignal[size_t(j)]), kFeedbackLimit);
            ASSERT_LE(std::fabs(out.sumLeft), kTapLimit);
            ASSERT_LE(std::fabs(out.sumRight), kTapLimit);
        }
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
