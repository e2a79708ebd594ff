// Cutoff modulation: the octave range of the mix of follower and LFO, the LFO output each tap
// follows, the 62.5 Hz glide, the 20 Hz and 20 kHz limits (and the tangent-table entries they
// land on), and the master feedback filter's cutoff, which always follows output A.
#include <gtest/gtest.h>

#include <limits>

#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Runs the cutoff step until the glide has settled; returns the settled cutoff of every tap.
std::vector<float> settledCutoffs(TapCutoffState& c, const Tables& t, const Modulation& m, int samples = 20000) {
    for (int n = 0; n < samples; ++n) {
        for (int g = 0; g < 2; ++g)
            modulateTapCutoffs<Vec4>(c, 4 * g, m.envelope, m.lfoA, m.lfoB, t.octave.data(), Vec4::broadcast(t.fastGain),
                                     Vec4::broadcast(t.fastPole));
    }
    return std::vector<float>(c.tapCutoffSmoothed.data(), c.tapCutoffSmoothed.data() + 8);
}

TEST(CutoffModulation, ThreeOctavesEitherWayFromTheMixOfFollowerAndLfo) {
    const Tables t(48000.0f);
    struct Case {
        const char* what;
        float amountA, amountB, select;
        Modulation m;
        float factor;
    } const cases[] = {
        {"LFO at +1, full depth", 1.0f, 0.0f, 0.0f, {0.0f, 1.0f, -1.0f}, 8.0f},
        {"LFO at -1, full depth", 1.0f, 0.0f, 0.0f, {0.0f, -1.0f, 1.0f}, 0.125f},
        {"the tap follows output B", 1.0f, 0.0f, 1.0f, {0.0f, 1.0f, -1.0f}, 0.125f},
        {"follower at +1, negative depth", 0.0f, -1.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 0.125f},
        {"half each, sources cancel", 0.5f, 0.5f, 0.0f, {1.0f, -1.0f, 0.0f}, 1.0f},
        {"three quarters of an octave up", 0.25f, 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}, 1.6817928f},
        {"no depth", 0.0f, 0.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        TapCutoffState s;
        for (int j = 0; j < 8; ++j) {
            s.filterCutoffHz[j] = 1000.0f;
            s.modAmountA[j] = c.amountA;
            s.modAmountB[j] = c.amountB;
            s.lfoPhaseSelect[j] = c.select;
        }
        const std::vector<float> hz = settledCutoffs(s, t, c.m);
        for (int j = 0; j < 8; ++j) EXPECT_NEAR(hz[size_t(j)], 1000.0f * c.factor, 0.01f * c.factor) << c.what;
    }
}

TEST(CutoffModulation, GlidesAtSixtyTwoAndAHalfHertz) {
    const float rate = 96000.0f;
    const Tables t(rate);
    TapCutoffState s;
    for (int j = 0; j < 8; ++j) s.filterCutoffHz[j] = s.tapCutoffSmoothed[j] = 1000.0f;
    settledCutoffs(s, t, {}, 10);
    for (int j = 0; j < 8; ++j) s.filterCutoffHz[j] = 2000.0f;
    // A one-pole at 62.5 Hz covers 1 - 1/e of a step in 1 / (2 pi 62.5) s.
    const int tau = int(rate / (2.0 * kPi * 62.5) + 0.5);
    const std::vector<float> early = settledCutoffs(s, t, {}, tau - 2);
    const std::vector<float> late = settledCutoffs(s, t, {}, 4);
    const float mark = 2000.0f - 1000.0f / float(std::exp(1.0));
    EXPECT_LT(early[0], mark);
    EXPECT_GT(late[0], mark);
}

TEST(CutoffModulation, LimitedTo20HzAnd20kHzTheTangentTablesEnds) {
    const Tables t(44100.0f);
    TapCutoffState s;
    for (int j = 0; j < 8; ++j) {
        s.filterCutoffHz[j] = j % 2 ? 20.0f : 20000.0f;
        s.modAmountA[j] = j % 2 ? 1.0f : -1.0f;  // three octaves beyond each end
    }
    const std::vector<float> hz = settledCutoffs(s, t, {0.0f, -1.0f, -1.0f});
    for (int j = 0; j < 8; ++j) {
        EXPECT_EQ(hz[size_t(j)], j % 2 ? 20.0f : 20000.0f) << j;
        // 20 Hz reads entry 40, 20 kHz the last entry.
        EXPECT_EQ(tableAt(t.tan.data(), kFilterTableEntries - 1, Vec4::broadcast(hz[size_t(j)]) * Vec4::broadcast(2.0f))
                      .first(),
                  t.tan[j % 2 ? 40 : 40000]);
    }
}

TEST(CutoffModulation, TheFeedbackFilterFollowsOutputAAndTheFollower) {
    const Tables t(48000.0f);
    TapCutoffState s;
    s.fbFilterCutoffHz = 500.0f;
    s.fbModAmountA = 1.0f;
    s.fbModAmountB = 0.0f;
    float hz = 0.0f;
    for (int n = 0; n < 20000; ++n)
        hz = modulateFeedbackCutoff(s, 1.0f, -1.0f, t.octave.data(), t.fastGain, t.fastPole);
    EXPECT_NEAR(hz, 62.5f, 0.01f);
    s.fbModAmountA = 0.0f;
    s.fbModAmountB = 1.0f;
    for (int n = 0; n < 20000; ++n)
        hz = modulateFeedbackCutoff(s, 1.0f, -1.0f, t.octave.data(), t.fastGain, t.fastPole);
    EXPECT_NEAR(hz, 4000.0f, 0.5f);
    EXPECT_EQ(hz, s.fbCutoffSmoothed);
}

TEST(CutoffModulation, ANanOrInfiniteSourceStillGivesACutoffInRange) {
    const Tables t(48000.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, 1e30f}) {
        TapCutoffState s;
        for (int j = 0; j < 8; ++j) {
            s.filterCutoffHz[j] = 1000.0f;
            s.modAmountB[j] = 1.0f;
        }
        s.tapCutoffSmoothed[3] = nan;  // even a glide state gone bad comes back at once
        for (float hz : settledCutoffs(s, t, {bad, bad, bad}, 3)) {
            EXPECT_GE(hz, kMinCutoffHz) << bad;
            EXPECT_LE(hz, kMaxCutoffHz) << bad;
        }
        s.fbModAmountB = 1.0f;
        s.fbFilterCutoffHz = 1000.0f;
        const float fb = modulateFeedbackCutoff(s, bad, bad, t.octave.data(), t.fastGain, t.fastPole);
        EXPECT_TRUE(fb >= kMinCutoffHz && fb <= kMaxCutoffHz) << bad;
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
