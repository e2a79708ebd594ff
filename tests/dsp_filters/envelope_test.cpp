// The envelope follower: silence takes it to -1 and keeps it there while every state decays, a
// steady level to 0 with the spread at half the level, a rise above the window to +1; and signals
// no follower should meet (far above full scale, infinities, NaN) leave its state finite, its
// indices inside squareTable (an exact-size buffer here) and its output within -1..1.
#include <gtest/gtest.h>

#include <limits>

#include "effect/dsp/envelope.h"
#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// At 48 kHz with a SpeedEF value: t = (0.968 v + 0.032)^2 seconds, the mean and spread ten times
// slower than the fast level (SpeedEF 0: 30 ms; 0.25: 2.2 s; 0.5: 7.7 s).
EnvelopeState follower(float speed = 0.25f) {
    EnvelopeState f;
    auto e = std::make_unique<EngineState>();
    computeEnvelopeCoefficients(*e, 48000.0f, envelopeTimeForSpeed(speed));
    f.envelopeFastCoef = e->envelopeFastCoef;
    f.envelopeSlowCoef = e->envelopeSlowCoef;
    return f;
}

float run(EnvelopeState& f, const Tables& t, float left, float right, int samples) {
    float out = 0.0f;
    for (int n = 0; n < samples; ++n) out = stepEnvelope(f, n % 2 ? left : -left, right, t.square.data());
    return out;
}

// Also once the window has shrunk below one step of squareTable (after a quarter of a second at
// the fastest speed): no jump back towards 0 then. In the end every state is exactly 0.
TEST(EnvelopeFollower, SilenceGoesToMinusOneAndStaysThere) {
    const Tables t(48000.0f);
    for (float speed : {0.0f, 0.25f}) {
        EnvelopeState f = follower(speed);
        run(f, t, 0.6f, 0.2f, 48000 * 10);
        EXPECT_GT(f.envelopeMean, 0.1) << speed;
        int minusOneFrom = -1;
        for (int n = 0; n < 48000 * 30; ++n) {
            const float out = stepEnvelope(f, 0.0f, 0.0f, t.square.data());
            if (out == -1.0f && minusOneFrom < 0) minusOneFrom = n;
            if (minusOneFrom >= 0) {
                ASSERT_LT(out, -0.999f) << speed << " " << n;
            }
        }
        EXPECT_GE(minusOneFrom, 0) << speed;
        EXPECT_EQ(f.envelopeFast, 0.0) << speed;
        EXPECT_EQ(f.envelopeOutput, -1.0f) << speed;
    }
    EnvelopeState f = follower(0.0f);
    run(f, t, 0.6f, 0.2f, 4800);
    run(f, t, 0.0f, 0.0f, 48000 * 2);
    EXPECT_EQ(f.envelopeMean, 0.0);
    EXPECT_EQ(f.envelopeSpread, 0.0);
}

TEST(EnvelopeFollower, ASteadyLevelSettlesAtZero) {
    const Tables t(48000.0f);
    for (float level : {0.05f, 0.3f, 0.5f, 0.9f}) {
        EnvelopeState f = follower();
        const float out = run(f, t, level, level, 48000 * 40);
        EXPECT_NEAR(out, 0.0f, 0.01f) << level;
        EXPECT_NEAR(f.envelopeMean, level, 1e-3f) << level;
        // The window around the mean stays within 0..1.
        EXPECT_NEAR(f.envelopeSpread, std::min(level / 2, 1.0f - level), 1e-3f) << level;
    }
}

TEST(EnvelopeFollower, ARiseGoesToPlusOneAndAFallToMinusOne) {
    const Tables t(48000.0f);
    EnvelopeState f = follower();
    run(f, t, 0.2f, 0.2f, 48000 * 30);
    EXPECT_EQ(run(f, t, 0.6f, 0.6f, 24000), 1.0f);
    run(f, t, 0.2f, 0.2f, 48000 * 30);
    EXPECT_EQ(run(f, t, 0.02f, 0.02f, 24000), -1.0f);
}

TEST(EnvelopeFollower, HostileSourcesKeepTheStateFiniteAndTheOutputInRange) {
    const Tables t(48000.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        float left, right;
    } const cases[] = {
        {"far above full scale", 2.0f, 2.0f},
        {"1e30", 1e30f, -1e30f},
        {"the largest floats", big, big},
        {"infinities", inf, -inf},
        {"NaN", nan, nan},
        {"NaN beside a level", nan, 0.5f},
    };
    for (const Case& c : cases) {
        EnvelopeState f = follower();
        run(f, t, 0.3f, 0.3f, 4800);
        for (int n = 0; n < 48000 * 5; ++n) {
            const float out = stepEnvelope(f, n % 7 ? c.left : 0.4f, c.right, t.square.data());
            ASSERT_TRUE(out >= -1.0f && out <= 1.0f) << c.what << " " << n;
        }
        for (double state : {f.envelopeMean, f.envelopeSpread, f.envelopeFast, f.envelopeLow, f.envelopeHigh})
            EXPECT_TRUE(std::isfinite(state)) << c.what;
        EXPECT_TRUE(std::isfinite(f.envelopeNorm)) << c.what;
        // Clean input again: the follower finds the new level as if nothing had happened.
        EXPECT_NEAR(run(f, t, 0.25f, 0.25f, 48000 * 40), 0.0f, 0.01f) << c.what;
        EXPECT_NEAR(f.envelopeMean, 0.25, 1e-3) << c.what;
    }
}

TEST(EnvelopeFollower, ALevelAboveFullScaleIsFollowedAsFullScale) {
    const Tables t(48000.0f);
    EnvelopeState hot = follower(), full = follower();
    for (int n = 0; n < 48000 * 10; ++n) {
        const float level = n < 48000 ? 0.2f : 1.0f;
        stepEnvelope(hot, n < 48000 ? level : 3.0f, n < 48000 ? level : -3.0f, t.square.data());
        stepEnvelope(full, level, -level, t.square.data());
        ASSERT_EQ(hot.envelopeOutput, full.envelopeOutput) << n;
    }
}

TEST(EnvelopeFollower, AResetStartsFromSilence) {
    const Tables t(48000.0f);
    EnvelopeState f = follower();
    run(f, t, 0.5f, 0.5f, 4800);
    resetEnvelope(f);
    EXPECT_EQ(f.envelopeMean, 0.0);
    EXPECT_EQ(f.envelopeSpread, 0.0);
    EXPECT_EQ(f.envelopeFast, 0.0);
    EXPECT_EQ(f.envelopeOutput, 0.0f);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
