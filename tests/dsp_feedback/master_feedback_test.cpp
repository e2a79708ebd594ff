// The master feedback module: where its pan matrix sends each side, MULTITAP's send arriving in
// every lane one sample after its read, a module that is off doing nothing, its filters' outputs,
// the vector form against the scalar reference, and its +-16 limit with feedback at maximum.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "effect/dsp/lookup_tables.h"
#include "tests/dsp_feedback/feedback_rig.h"

namespace tapestrine::dsp::testing {
namespace {

// Silence in every other tap: their sends are 0 and their delays beyond the test's length.
void quietOtherTaps(FeedbackRig& rig, int keep) {
    for (int t = 0; t < kTapCount; ++t)
        if (t != keep) rig.setTap(t, 3000 + t, 0.0f, false);
}

void settleMasterCutoff(FeedbackRig& rig, float hz) {
    rig.bank.cutoff.fbFilterCutoffHz = rig.bank.cutoff.fbCutoffTarget = rig.bank.cutoff.fbCutoffSmoothed = hz;
    rig.bank.cutoff.fbModAmountA = rig.bank.cutoff.fbModAmountB = 0.0f;
}

struct PanCase {
    const char* what;
    float panLeft;     // PanFB_L
    float panRight;    // PanFB_R
    float leftTo[2];   // where a left repeat lands: left lines, right lines
    float rightTo[2];  // where a right repeat lands
};

const PanCase kPans[] = {
    {"straight", 0.0f, 1.0f, {1, 0}, {0, 1}},
    {"ping-pong", 1.0f, 0.0f, {0, 1}, {1, 0}},
    {"both to the middle", 0.5f, 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"both to the left", 0.0f, 0.0f, {1, 0}, {1, 0}},
};

// TAPESTRINE, the module on tap 1's raw read: the repeat lands in every lane of the lines of the
// side its pan gives, in the sample the tap read it.
TEST(MasterFeedback, PanMatrixSendsEachSideWhereItsPanSays) {
    const int32_t d = 60;
    for (const PanCase& c : kPans) {
        for (int side = 0; side < 2; ++side) {
            FeedbackRig rig;
            quietOtherTaps(rig, 0);
            rig.setTap(0, d, 0.0f, false);
            rig.setMaster(1.0f, c.panLeft, c.panRight);
            rig.impulse(size_t(d + 1), side == 0 ? 1.0f : 0.0f, side == 0 ? 0.0f : 1.0f);
            const float* to = side == 0 ? c.leftTo : c.rightTo;
            for (int g = 0; g < kTapGroups; ++g) {
                for (int j = 0; j < 4; ++j) {
                    EXPECT_EQ(rig.frame(kLineLeftTaps1to4 + g, d).lane[j], to[0])
                        << c.what << ", " << (side ? "right" : "left") << " repeat, left lane " << 4 * g + j;
                    EXPECT_EQ(rig.frame(kLineRightTaps1to4 + g, d).lane[j], to[1])
                        << c.what << ", " << (side ? "right" : "left") << " repeat, right lane " << 4 * g + j;
                }
            }
        }
    }
}

TEST(MasterFeedback, PingPongAlternatesSidesEveryRepeat) {
    const int32_t d = 45;
    FeedbackRig rig;
    quietOtherTaps(rig, 0);
    rig.setTap(0, d, 0.0f, false);
    rig.setMaster(0.5f, 1.0f, 0.0f);
    const auto out = rig.impulse(size_t(6 * d + 1), 1.0f, 0.0f);
    float level = 1.0f;
    for (int k = 1; k <= 6; ++k) {
        const RigSample& s = out[size_t(k * d)];
        const bool onLeft = k % 2 == 1;
        EXPECT_EQ(s.readLeft[0], onLeft ? level : 0.0f) << "repeat " << k;
        EXPECT_EQ(s.readRight[0], onLeft ? 0.0f : level) << "repeat " << k;
        level *= 0.5f;
    }
}

// MULTITAP with only tap 3 sending: every tap's lane receives tap 3's send one sample after the
// tap read it, and nothing else; with ActiveFB off nothing at all.
TEST(MasterFeedback, MultiTapSendReachesEveryLaneOneSampleAfterItsRead) {
    const int32_t d = 30;
    for (bool on : {true, false}) {
        FeedbackRig rig;
        rig.setMode(kMultiTap);
        quietOtherTaps(rig, 2);
        rig.setTap(2, d, 0.5f, false);
        rig.setMaster(1.0f, 0.0f, 1.0f);
        rig.fb.feedbackOn = on ? 1.0f : 0.0f;
        const auto out = rig.impulse(size_t(3 * d), 1.0f, 0.0f);
        for (int32_t n = 1; n <= 2 * d + 1; ++n) {
            const float expected = on && n == d + 1 ? 0.5f : 0.0f;
            for (int g = 0; g < kTapGroups; ++g) {
                for (int j = 0; j < 4; ++j) {
                    ASSERT_EQ(rig.frame(kLineLeftTaps1to4 + g, n).lane[j], expected)
                        << (on ? "on" : "off") << ", frame " << n << ", lane " << 4 * g + j;
                    ASSERT_EQ(rig.frame(kLineRightTaps1to4 + g, n).lane[j], 0.0f);
                }
            }
        }
        EXPECT_EQ(out[size_t(2 * d + 1)].tapLeft[2], on ? 0.5f : 0.0f);
    }
}

// While the module is off its filter and its cutoff glide stand still.
TEST(MasterFeedback, AModuleThatIsOffStandsStill) {
    FeedbackRig rig;
    rig.fb.fbFilterOn = 1.0f;
    rig.fb.fbFilterType = kSvfLowPass;
    rig.fb.fbFilterQ.fill(0.7f);
    for (Lanes4& block : rig.fb.fbFilterState) block.fill(0.25f);
    rig.bank.cutoff.fbFilterCutoffHz = 5000.0f;
    rig.bank.cutoff.fbCutoffSmoothed = 300.0f;
    rig.setTap(0, 10, 0.5f, false);
    rig.impulse(200, 1.0f, 1.0f);
    for (const Lanes4& block : rig.fb.fbFilterState)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(block[size_t(j)], 0.25f);
    EXPECT_EQ(rig.bank.cutoff.fbCutoffSmoothed, 300.0f);
}

// Gain of the module's filter alone (lane 0) for a sine of frequency f, after it has settled.
double filterGain(const Tables& t, float rate, int32_t type, float hz, float q, double f) {
    FeedbackState fb;
    fb.fbFilterOn = 1.0f;
    fb.fbFilterType = type;
    fb.fbFilterOutput = type;
    fb.fbFilterQ.fill(q);
    const MasterFeedbackTables tables{t.svf.data(), t.tan.data(), t.octave.data(), t.fastGain, t.fastPole};
    const size_t settle = size_t(rate * 0.2f), window = size_t(rate / 10);
    double a = 0.0, b = 0.0;
    for (size_t n = 0; n < settle + window; ++n) {
        const double w = 2.0 * kPi * f * double(n) / rate;
        const float y = shapeMasterFeedback<Scalar>(fb, 0, Scalar{0.1f * float(std::sin(w))}, hz, tables).v;
        if (n >= settle) {
            a += y * std::sin(w);
            b += y * std::cos(w);
        }
    }
    return 2.0 * std::hypot(a, b) / double(window) / 0.1;
}

// The three state-variable outputs at a 1 kHz cutoff, 48 kHz.
TEST(MasterFeedback, StateVariableOutputs) {
    const Tables t(48000.0f);
    struct Case {
        const char* what;
        int32_t type;
        double f;
        double lo, hi;
    } const cases[] = {
        {"low-pass passes the lows", kSvfLowPass, 20, 0.99, 1.01},
        {"low-pass stops the highs", kSvfLowPass, 15000, 0.0, 0.01},
        {"band-pass stops the lows", kSvfBandPass, 20, 0.0, 0.03},
        {"band-pass resonates near its cutoff", kSvfBandPass, 1000, 1.0, 2.0},
        {"band-pass stops the highs", kSvfBandPass, 15000, 0.0, 0.1},
        {"high-pass stops the lows", kSvfHighPass, 20, 0.0, 0.01},
        {"high-pass passes the highs", kSvfHighPass, 15000, 0.95, 1.05},
    };
    for (const Case& c : cases) {
        const double g = filterGain(t, 48000.0f, c.type, 1000.0f, 0.7f, c.f);
        EXPECT_GE(g, c.lo) << c.what;
        EXPECT_LE(g, c.hi) << c.what;
    }
}

// The filter runs its five passes at every rate and only its coefficient table knows the
// oversampling factor, so its resonance sits higher by 4/3 at 96 kHz and by 2 at 192 kHz than at
// 44.1 and 48 kHz for the same cutoff.
TEST(MasterFeedback, StateVariablePassesAreFixedSoItsResonanceRisesWithTheRate) {
    const auto peakOf = [](float rate) {
        const Tables t(rate);
        double best = 0.0, at = 0.0;
        for (double f = 700.0; f < 3200.0; f *= 1.01) {
            const double g = filterGain(t, rate, kSvfBandPass, 1000.0f, 0.5f, f);
            if (g > best) {
                best = g;
                at = f;
            }
        }
        return at;
    };
    const double reference = peakOf(48000.0f);
    for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
        const double expected = double(oversamplingFactor(48000.0f)) / oversamplingFactor(rate);
        EXPECT_NEAR(peakOf(rate) / reference, expected, 0.03 * expected) << rate;
    }
}

// A loud input at a high cutoff drives the state-variable filter past its stable range; it
// starts again from silence and, once the input is quiet, filters as before instead of
// holding the module at its limit.
TEST(MasterFeedback, RunawayStateVariableFilterStartsAgain) {
    for (float rate : {48000.0f, 192000.0f}) {
        const Tables t(rate);
        const MasterFeedbackTables tables{t.svf.data(), t.tan.data(), t.octave.data(), t.fastGain, t.fastPole};
        FeedbackState fb;
        fb.fbFilterOn = 1.0f;
        fb.fbFilterType = kSvfLowPass;
        fb.fbFilterQ.fill(2.0f);
        fb.feedbackGainVector.fill(1.0f);
        fb.feedbackPanVector[0] = fb.feedbackPanVector[3] = 1.0f;  // straight
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> loud(-16.0f, 16.0f);
        for (int n = 0; n < 1000; ++n) {
            const Vec4 y = runMasterFeedback(fb, {loud(rng), loud(rng)}, 20000.0f, tables);
            for (int j = 0; j < 4; ++j) ASSERT_TRUE(std::isfinite(fb.masterFeedbackSignal[size_t(j)])) << n;
            (void)y;
        }
        for (const Lanes4& block : fb.fbFilterState)
            for (int j = 0; j < 4; ++j) ASSERT_TRUE(std::isfinite(block[size_t(j)]));
        for (int n = 0; n < int(rate / 4); ++n) runMasterFeedback(fb, {0.1f, -0.1f}, 1000.0f, tables);
        EXPECT_NEAR(fb.masterFeedbackSignal[0], 0.1f, 1e-3f) << rate;
        EXPECT_NEAR(fb.masterFeedbackSignal[1], -0.1f, 1e-3f) << rate;
    }
}

// Types 3-5 are the tap filters' low-pass, unit-gain band-pass and high-pass, bit for bit.
TEST(MasterFeedback, BiquadTypesAreTheTapFilterKinds) {
    const Tables t(48000.0f);
    const MasterFeedbackTables tables{t.svf.data(), t.tan.data(), t.octave.data(), t.fastGain, t.fastPole};
    struct Case {
        int32_t type;
        int32_t kind;
        float q;
    } const cases[] = {
        {kBiquadLowPass, kKindLpf, 2.0f}, {kBiquadBandPass, kKindBpf, 8.0f}, {kBiquadHighPass, kKindHpf, 0.7f}};
    for (const Case& c : cases) {
        FeedbackState fb;
        fb.fbFilterOn = 1.0f;
        fb.fbFilterType = c.type;
        fb.fbFilterQ.fill(c.q);
        fb.feedbackGainVector.fill(1.0f);
        fb.feedbackPanVector[0] = fb.feedbackPanVector[3] = 1.0f;  // straight
        TapFilterState tap;
        tap.filterKind[0] = c.kind;
        tap.filterQ[0] = c.q;
        tap.filterGainSmoothed[0] = tap.filterGainRootSmoothed[0] = 1.0f;
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int n = 0; n < 4000; ++n) {
            const float x = noise(rng);
            const float hz = 100.0f + 4.0f * float(n);
            runMasterFeedback(fb, {x, 0.0f}, hz, tables);
            refreshFilterRows<Scalar>(tap, 0);
            const float y =
                runBiquad<Scalar>(tap, kX1Left, 0, tapBiquad<Scalar>(tap, 0, Scalar{hz}, t.tan.data()), Scalar{x}).v;
            ASSERT_TRUE(sameFloat(fb.masterFeedbackSignal[0], y)) << "type " << c.type << ", sample " << n;
        }
    }
}

// The vector module equals four scalar lanes of the reference form: gain and pans in plain
// floats, then filter, limit and drive lane by lane, for every filter type with and without the
// drive, over a loud, moving input and a moving cutoff.
TEST(MasterFeedback, VectorFormEqualsTheScalarReference) {
    const Tables t(96000.0f);
    const MasterFeedbackTables tables{t.svf.data(), t.tan.data(), t.octave.data(), t.fastGain, t.fastPole};
    for (int32_t type = -1; type < kFeedbackFilterTypeCount; ++type) {
        for (bool driven : {false, true}) {
            FeedbackState vec, ref;
            for (FeedbackState* fb : {&vec, &ref}) {
                fb->fbFilterOn = type >= 0 ? 1.0f : 0.0f;
                fb->fbFilterType = type;
                fb->fbFilterOutput = type >= 0 && type <= kSvfHighPass ? type : 0;
                fb->fbFilterQ.fill(type <= kSvfHighPass ? 0.4f : 3.0f);
                fb->fbDriveOn = driven ? 1.0f : 0.0f;
                fb->fbDriveShape.fill(0.7f);
                fb->feedbackGainVector.fill(0.9f);
                fb->feedbackPanVector[0] = 0.7f;  // PanFB_L 0.3
                fb->feedbackPanVector[2] = 0.3f;
                fb->feedbackPanVector[1] = 0.2f;  // PanFB_R 0.8
                fb->feedbackPanVector[3] = 0.8f;
            }
            std::mt19937 rng(11);
            std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
            for (int n = 0; n < 6000; ++n) {
                const FeedbackInput in{noise(rng), noise(rng)};
                const float hz = 40.0f + 3.3f * float(n);
                runMasterFeedback(vec, in, hz, tables);
                float lane[4];
                for (int j = 0; j < 4; ++j) {
                    const float* c = ref.feedbackPanVector.data() + 2 * (j % 2);
                    const float* g = ref.feedbackGainVector.data() + 2 * (j % 2);
                    const float panned = c[0] * (g[0] * in.left) + c[1] * (g[1] * in.right);
                    lane[j] = shapeMasterFeedback<Scalar>(ref, j, Scalar{panned}, hz, tables).v;
                }
                for (int j = 0; j < 4; ++j)
                    ASSERT_TRUE(sameFloat(vec.masterFeedbackSignal[size_t(j)], lane[j]))
                        << "type " << type << (driven ? " driven" : "") << ", sample " << n << ", lane " << j;
            }
        }
    }
}

struct Shaping {
    const char* what;
    int32_t type;  // -1: no filter
    float q;
    float hz;
    bool drive;
};

const Shaping kShapings[] = {
    {"no filter, no drive", -1, 1.0f, 1000.0f, false},
    {"no filter, hardest drive", -1, 1.0f, 1000.0f, true},
    {"resonant SVF low-pass at the top", kSvfLowPass, 0.2512f, 20000.0f, false},
    {"damped SVF band-pass at the top", kSvfBandPass, 2.0f, 20000.0f, true},
    {"SVF high-pass mid band", kSvfHighPass, 0.2512f, 2000.0f, false},
    {"biquad low-pass at its floor", kBiquadLowPass, 3.98f, 20.0f, false},
    {"narrowest biquad band-pass at the top", kBiquadBandPass, 15.85f, 20000.0f, true},
    {"biquad high-pass", kBiquadHighPass, 3.98f, 5000.0f, false},
};

// Feedback at maximum (module gain 1, send 1, tap gain 4, loud noise) in MULTITAP through a post
// send, and in TAPESTRINE with the module on a tap whose own pre feedback piles up without a
// limit: the module's output, every tap's output and the sum stay within +-16 and finite, and
// so does the filter's state.
TEST(MasterFeedback, StaysWithinItsLimitAtMaximumFeedback) {
    for (float rate : {48000.0f, 192000.0f}) {
        for (int32_t mode : {kMultiTap, kTapestrine}) {
            for (const Shaping& s : kShapings) {
                FeedbackRig rig(rate);
                rig.setMode(mode);
                rig.setTap(0, 7, 1.0f, mode == kMultiTap);
                rig.tapGain[0] = 4.0f;
                rig.setMaster(1.0f, 0.0f, 1.0f);
                rig.fb.fbFilterOn = s.type >= 0 ? 1.0f : 0.0f;
                rig.fb.fbFilterType = s.type;
                rig.fb.fbFilterOutput = s.type >= 0 && s.type <= kSvfHighPass ? s.type : 0;
                rig.fb.fbFilterQ.fill(s.q);
                rig.fb.fbDriveOn = s.drive ? 1.0f : 0.0f;
                rig.fb.fbDriveShape.fill(0.1f);
                settleMasterCutoff(rig, s.hz);
                std::mt19937 rng(5);
                std::uniform_real_distribution<float> noise(-8.0f, 8.0f);
                const std::string what = std::string(s.what) + (mode == kMultiTap ? ", MULTITAP" : ", TAPESTRINE") +
                                         " at " + std::to_string(int(rate));
                for (int n = 0; n < int(rate / 8); ++n) {
                    const RigSample out = rig.step(noise(rng), noise(rng));
                    for (int j = 0; j < 4; ++j) {
                        const float m = rig.fb.masterFeedbackSignal[size_t(j)];
                        ASSERT_TRUE(std::isfinite(m) && std::fabs(m) <= kFeedbackLimit) << what << ", sample " << n;
                    }
                    for (int t = 0; t < kTapCount; ++t) {
                        ASSERT_LE(std::fabs(out.tapLeft[t]), kTapLimit) << what;
                        ASSERT_LE(std::fabs(out.tapRight[t]), kTapLimit) << what;
                    }
                    ASSERT_LE(std::fabs(out.sumLeft), kTapLimit) << what;
                    ASSERT_LE(std::fabs(out.sumRight), kTapLimit) << what;
                }
                for (const Lanes4& block : rig.fb.fbFilterState)
                    for (int j = 0; j < 4; ++j) ASSERT_TRUE(std::isfinite(block[size_t(j)])) << what;
            }
        }
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
