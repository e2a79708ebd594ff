// The LFO: its rate free and tempo-synced, the form of each wave, the phase offset between its
// two outputs, the random wave's own reproducible generator, the off state, and a phase gone bad.
#include <gtest/gtest.h>

#include <limits>

#include "effect/dsp/modulation_sources.h"
#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Seconds between the first and the second wrap of the reference phase: one whole cycle.
double oneCycle(LfoState& lfo, const Tables& t, float rate) {
    int64_t first = -1, n = 0;
    int wraps = 0;
    for (double last = lfo.lfoPhase; wraps < 2 && n < int64_t(rate) * 1000; ++n) {
        stepLfo(lfo, t.sine.data());
        if (lfo.lfoPhase < last && ++wraps == 1) first = n;
        last = lfo.lfoPhase;
    }
    return double(n - 1 - first) / rate;
}

TEST(Lfo, RunsAtItsRateFreeAndTempoSynced) {
    for (float rate : {44100.0f, 192000.0f}) {
        const Tables t(rate);
        auto synced = std::make_unique<EngineState>();
        synced->activeRate = rate;
        synced->tempoBpm = 120.0f;
        synced->lfoNumeratorIndex = 0;    // 1
        synced->lfoDenominatorIndex = 3;  // 4: a quarter of a bar at 120 BPM
        applyLfoTempoRule(*synced);
        struct Case {
            const char* what;
            float rateHz;
            double hz;
        } const cases[] = {
            {"FreqMod 0", lfoRateHzFor(0.0f), 0.01},
            {"FreqMod 0.25", lfoRateHzFor(0.25f), 1.0},
            {"FreqMod 1", lfoRateHzFor(1.0f), 15.0},
            {"1/4 at 120 BPM", synced->lfoRateHz, 2.0},
        };
        for (const Case& c : cases) {
            LfoState lfo = runningLfo(kLfoSine, c.rateHz, rate);
            EXPECT_NEAR(1.0 / oneCycle(lfo, t, rate), c.hz, c.hz * 1e-4) << c.what << " at " << rate;
        }
    }
}

// Over one cycle from phase 0 (10 Hz at 48 kHz), each wave in the middle of each eighth of the
// cycle, and where the jumps fall.
TEST(Lfo, EachWaveHasItsForm) {
    const float rate = 48000.0f;
    const Tables t(rate);
    const int period = 4800;
    struct Case {
        const char* what;
        int32_t shape;
        float atEighths[8];
    } const cases[] = {
        {"sine rises first", kLfoSine, {0.3827f, 0.9239f, 0.9239f, 0.3827f, -0.3827f, -0.9239f, -0.9239f, -0.3827f}},
        {"square is high in the first half", kLfoSquare, {1, 1, 1, 1, -1, -1, -1, -1}},
        {"triangle peaks at a quarter", kLfoTriangle, {0.25f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f, -0.25f}},
        {"sawtooth rises through the cycle",
         kLfoSawtooth,
         {0.125f, 0.375f, 0.625f, 0.875f, -0.875f, -0.625f, -0.375f, -0.125f}},
    };
    for (const Case& c : cases) {
        LfoState lfo = runningLfo(c.shape, 10.0f, rate);
        std::vector<float> out;
        for (int n = 0; n < period; ++n) {
            stepLfo(lfo, t.sine.data());
            out.push_back(lfo.lfoOutputA);
        }
        for (int e = 0; e < 8; ++e) {
            EXPECT_NEAR(out[size_t((2 * e + 1) * period / 16)], c.atEighths[e], 0.01f) << c.what << " " << e;
        }
        for (float v : out) EXPECT_TRUE(v >= -1.0f && v <= 1.0f) << c.what;
    }
    // Square and sawtooth jump down where the phase wraps from pi to -pi, half a cycle in.
    for (int32_t shape : {kLfoSquare, kLfoSawtooth}) {
        LfoState lfo = runningLfo(shape, 10.0f, rate);
        float last = 0.0f;
        std::vector<int> jumps;
        for (int n = 0; n < period; ++n) {
            stepLfo(lfo, t.sine.data());
            if (lfo.lfoOutputA < last - 1.5f) jumps.push_back(n);
            last = lfo.lfoOutputA;
        }
        ASSERT_EQ(jumps.size(), 1u) << shape;
        EXPECT_NEAR(jumps[0], period / 2, 1) << shape;
    }
}

TEST(Lfo, PhaseModMovesTheTwoOutputsApart) {
    const Tables t(48000.0f);
    for (int32_t shape : {kLfoSine, kLfoSquare, kLfoTriangle, kLfoSawtooth, kLfoRandom}) {
        LfoState same = runningLfo(shape, 7.0f, 48000.0f, 0.5f);
        LfoState apart = runningLfo(shape, 7.0f, 48000.0f, 1.0f);
        int opposite = 0;
        for (int n = 0; n < 48000; ++n) {
            stepLfo(same, t.sine.data());
            stepLfo(apart, t.sine.data());
            ASSERT_EQ(same.lfoOutputA, same.lfoOutputB) << shape << " " << n;
            opposite += std::fabs(apart.lfoOutputA + apart.lfoOutputB) < 0.02f;
        }
        // Half a cycle apart: sine, square and triangle mirror each other almost everywhere.
        if (shape == kLfoSine || shape == kLfoSquare || shape == kLfoTriangle) {
            EXPECT_GT(opposite, 47000) << shape;
        }
    }
}

TEST(Lfo, RandomWaveDrawsOncePerCycleFromItsOwnGenerator) {
    const Tables t(48000.0f);
    // The classic generator from seed 1: 41, 18467, 6334, 26500, ...
    const int32_t expected[] = {41, 18467, 6334, 26500};
    // r * 2 / 32767 - 1, through the outputs' limit (|x + 1| - |x - 1|) / 2.
    const auto value = [](int32_t r) {
        const float x = float(r) * 2.0f / 32767.0f - 1.0f;
        return (std::fabs(x + 1.0f) - std::fabs(x - 1.0f)) / 2.0f;
    };

    // Two instances stepped in turn: neither disturbs the other's sequence.
    LfoState a = runningLfo(kLfoRandom, 10.0f, 48000.0f, 0.5f);
    LfoState b = runningLfo(kLfoRandom, 10.0f, 48000.0f, 0.75f);  // outputs apart: B draws its own
    std::vector<int> drawsA;
    std::vector<std::pair<float, float>> drawsB;
    for (int n = 0; n < 4800 * 3; ++n) {
        const float before = a.lfoOutputA;
        const std::pair<float, float> beforeB{b.lfoOutputA, b.lfoOutputB};
        stepLfo(a, t.sine.data());
        stepLfo(b, t.sine.data());
        ASSERT_EQ(a.lfoOutputA, a.lfoOutputB);
        if (a.lfoOutputA != before) drawsA.push_back(n);
        if (std::pair<float, float>{b.lfoOutputA, b.lfoOutputB} != beforeB)
            drawsB.push_back({b.lfoOutputA, b.lfoOutputB});
    }
    // Phase A starts at 0: the first draw comes half a cycle in, then one per cycle, each on the
    // last sample before the wrap.
    EXPECT_EQ(drawsA, (std::vector<int>{2399, 7199, 11999}));
    EXPECT_EQ(a.lfoOutputA, value(expected[2]));
    ASSERT_GE(drawsB.size(), 2u);
    EXPECT_EQ(drawsB[0], std::make_pair(value(expected[0]), value(expected[1])));
    EXPECT_EQ(drawsB[1], std::make_pair(value(expected[2]), value(expected[3])));

    // A reset starts the sequence again.
    resetLfo(a);
    for (int n = 0; n < 2400; ++n) stepLfo(a, t.sine.data());
    EXPECT_EQ(a.lfoOutputA, value(expected[0]));
}

TEST(Lfo, OffSilencesEveryModulationWhileTheFollowerKeepsFollowing) {
    const Tables t(48000.0f);
    LfoState lfo = runningLfo(kLfoOff, 5.0f, 48000.0f);
    EnvelopeState follower;
    follower.envelopeFastCoef = 0.01f;
    follower.envelopeSlowCoef = 0.001f;
    for (int n = 0; n < 1000; ++n) {
        const ModulationValues m = runModulationSources(lfo, follower, 0.5f, -0.5f, t.sine.data(), t.square.data());
        ASSERT_EQ(m.lfoA, 0.0f);
        ASSERT_EQ(m.lfoB, 0.0f);
        ASSERT_EQ(m.envelope, 0.0f);
    }
    EXPECT_GT(follower.envelopeMean, 0.1f);
    lfo.lfoShape = 10;  // no shape applied yet counts as off too
    EXPECT_FALSE(stepLfo(lfo, t.sine.data()));
}

// A block that reads none of the LFO's outputs steps it in one call: the state must end as after
// stepping every sample, across wraps and random draws (30 Hz at 48 kHz: a cycle of 1600
// samples; phase offset apart, so output B draws its own value).
TEST(Lfo, SteppingABlockAtOnceEndsAsSteppingEachSample) {
    const Tables t(48000.0f);
    for (int32_t shape : {kLfoSine, kLfoSquare, kLfoTriangle, kLfoSawtooth, kLfoRandom, kLfoOff}) {
        LfoState each = runningLfo(shape, 30.0f, 48000.0f, 0.8f);
        LfoState atOnce = each;
        for (int32_t frames : {1, 37, 512, 0, 1599, 3}) {
            bool on = shape != kLfoOff;  // what a block of no samples reports
            for (int32_t n = 0; n < frames; ++n) on = stepLfo(each, t.sine.data());
            EXPECT_EQ(stepLfoFrames(atOnce, t.sine.data(), frames), on) << shape << " " << frames;
            EXPECT_EQ(atOnce.lfoPhase, each.lfoPhase) << shape << " " << frames;
            EXPECT_EQ(atOnce.lfoPhaseA, each.lfoPhaseA) << shape << " " << frames;
            EXPECT_EQ(atOnce.lfoPhaseB, each.lfoPhaseB) << shape << " " << frames;
            EXPECT_EQ(atOnce.lfoOutputA, each.lfoOutputA) << shape << " " << frames;
            EXPECT_EQ(atOnce.lfoOutputB, each.lfoOutputB) << shape << " " << frames;
            EXPECT_EQ(atOnce.randomHoldA, each.randomHoldA) << shape << " " << frames;
            EXPECT_EQ(atOnce.randomHoldB, each.randomHoldB) << shape << " " << frames;
        }
        // The random sequence stands where it stood: the next draws agree too.
        EXPECT_EQ(atOnce.random.next(), each.random.next()) << shape;
    }
}

TEST(Lfo, APhaseGoneBadKeepsTheSineInsideItsTable) {
    const Tables t(48000.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e30f, 1e30f}) {
        LfoState lfo = runningLfo(kLfoSine, 2.0f, 48000.0f);
        lfo.lfoPhaseA = lfo.lfoPhaseB = bad;
        stepLfo(lfo, t.sine.data());
        EXPECT_TRUE(lfo.lfoOutputA >= -1.0f && lfo.lfoOutputA <= 1.0f) << bad;
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
