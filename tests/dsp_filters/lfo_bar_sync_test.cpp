// Bar synchronisation of the LFO: its phase taken from a scripted song position at block starts,
// the span of numerator bars, the phase offset, a pre-roll, a running transport without jumps,
// and the positions and tempos it refuses.
#include <gtest/gtest.h>

#include <limits>

#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

struct BarCase {
    const char* what;
    double ppq;
    int32_t numeratorIndex;
    float phaseMod;
    double phase;  // expected lfoPhase
};

class LfoBarSync : public ::testing::TestWithParam<BarCase> {};

// 120 BPM and a 0.3 Hz LFO: 0.6 of a cycle per bar, so the span of numerator bars counts.
TEST_P(LfoBarSync, PhaseFollowsTheSongPosition) {
    const BarCase c = GetParam();
    LfoState lfo = runningLfo(kLfoSine, 0.3f, 48000.0f, c.phaseMod);
    lfo.lfoNumeratorIndex = c.numeratorIndex;
    lfo.lfoBarSync = 1.0f;
    ASSERT_TRUE(syncLfoToBar(lfo, c.ppq, 120.0f));
    EXPECT_NEAR(lfo.lfoPhase, c.phase, 1e-5) << c.what;
    EXPECT_NEAR(lfo.lfoPhaseA, wrapPhaseOnce(c.phase - lfo.lfoPhaseOffset), 1e-5) << c.what;
    EXPECT_NEAR(lfo.lfoPhaseB, wrapPhaseOnce(c.phase + lfo.lfoPhaseOffset), 1e-5) << c.what;
    EXPECT_FALSE(syncLfoToBar(lfo, c.ppq, 120.0f)) << "the same position again changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Positions, LfoBarSync,
                         ::testing::Values(BarCase{"one quarter note in: 0.15 cycles", 1.0, 0, 0.5f, 0.3 * kPi},
                                           BarCase{"past half a cycle: a turn back", 3.5, 0, 0.5f, -0.95 * kPi},
                                           BarCase{"the next bar starts the span again", 5.0, 0, 0.5f, 0.3 * kPi},
                                           BarCase{"a span of two bars", 5.0, 1, 0.5f, -0.5 * kPi},
                                           BarCase{"with a phase offset", 1.0, 0, 0.0f, 0.3 * kPi},
                                           BarCase{"a pre-roll before the start", -1.0, 0, 0.5f, -0.3 * kPi}));

TEST(LfoBarSyncTransport, NothingChangesWithoutBarSyncOrWithABadPositionOrTempo) {
    LfoState lfo = runningLfo(kLfoSine, 2.0f, 48000.0f);
    lfo.lfoPhase = 0.3;
    EXPECT_FALSE(syncLfoToBar(lfo, 1.0, 120.0f)) << "bar sync off";
    lfo.lfoBarSync = 1.0f;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300})
        EXPECT_FALSE(syncLfoToBar(lfo, bad, 120.0f)) << bad;
    EXPECT_FALSE(syncLfoToBar(lfo, 1.0, 0.0f));
    EXPECT_FALSE(syncLfoToBar(lfo, 1.0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(lfo.lfoPhase, 0.3);
}

// A transport running at 120 BPM, its position given at every block start: the phase derived
// from the position continues the phase the LFO ran to, so syncing causes no jump.
TEST(LfoBarSyncTransport, ARunningTransportKeepsThePhaseContinuous) {
    const float rate = 48000.0f;
    const Tables t(rate);
    LfoState lfo = runningLfo(kLfoTriangle, 2.0f, rate);
    lfo.lfoBarSync = 1.0f;
    const int32_t block = 512;
    const double quartersPerSample = 120.0 / 60.0 / rate;
    for (int k = 0; k < 400; ++k) {
        const double before = lfo.lfoPhase;
        ASSERT_TRUE(syncLfoToBar(lfo, 2.5 + k * block * quartersPerSample, 120.0f));
        if (k > 0) {
            const double jump = std::fabs(wrapPhaseOnce(lfo.lfoPhase - before));
            ASSERT_LT(jump, 1e-4) << k;
        }
        for (int n = 0; n < block; ++n) stepLfo(lfo, t.sine.data());
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
