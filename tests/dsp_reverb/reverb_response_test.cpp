// The networks as heard: each impulse response decays and stays finite for a minute, the decay
// time follows DampRev, and AmtRev crossfades from the stage's input to the network alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "tests/dsp_reverb/reverb_fixture.h"
#include "tests/support/decay_time.h"

namespace tapestrine::dsp::testing {
namespace {

struct Case {
    int32_t algorithm;
    float rate;
};

std::string caseName(const Case& c) {
    static const char* const kNames[] = {"LegacySpring", "LegacyPlate", "RefinedSpring", "RefinedPlate"};
    return std::string(kNames[c.algorithm]) + "At" + std::to_string(static_cast<int>(c.rate));
}

class ReverbTail : public ::testing::TestWithParam<Case> {};

TEST_P(ReverbTail, AMinuteOfImpulseResponseDecaysAndStaysFinite) {
    // Full DampRev: the longest tail each network has.
    const Case c = GetParam();
    auto s = makeReverb(c.rate, c.algorithm, 1.0f);
    const int64_t second = static_cast<int64_t>(c.rate);
    std::vector<float> peakPerSecond(60, 0.0f);
    int64_t notFinite = 0;
    drive(*s, 60 * second, 1.0f, leftImpulse, [&](int64_t n, ReverbOutput out) {
        if (!std::isfinite(out.left) || !std::isfinite(out.right)) ++notFinite;
        float& peak = peakPerSecond[n / second];
        peak = std::max({peak, std::abs(out.left), std::abs(out.right)});
    });

    ASSERT_EQ(notFinite, 0);
    EXPECT_GT(peakPerSecond[0], 1e-3f) << "the network is heard";
    EXPECT_GT(peakPerSecond[1], 1e-6f) << "and rings past its first second";
    // Each five seconds quieter than the five before, until the tail reaches the floor that the
    // alternating offset keeps (about 1e-17).
    constexpr float kFloor = 1e-12f;
    for (int from = 5; from < 60; from += 5) {
        const float before = *std::max_element(&peakPerSecond[from - 5], &peakPerSecond[from]);
        const float now = *std::max_element(&peakPerSecond[from], &peakPerSecond[from] + 5);
        if (before > kFloor) {
            EXPECT_LT(now, before) << "seconds " << from << "-" << from + 5;
        }
    }
    EXPECT_LT(peakPerSecond[59], kFloor);
}

INSTANTIATE_TEST_SUITE_P(Networks, ReverbTail,
                         ::testing::Values(Case{kLegacySpring, 44100.0f}, Case{kLegacyPlate, 44100.0f},
                                           Case{kRefinedSpring, 44100.0f}, Case{kRefinedPlate, 44100.0f},
                                           Case{kLegacySpring, 192000.0f}, Case{kLegacyPlate, 192000.0f},
                                           Case{kRefinedSpring, 192000.0f}, Case{kRefinedPlate, 192000.0f}),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });

// Decay time of the stage's impulse response (AmtRev 1, impulse on the left input).
double t60Seconds(int32_t algorithm, float rate, float damp) {
    auto s = makeReverb(rate, algorithm, damp);
    const int64_t frames = static_cast<int64_t>(rate) * 15;
    std::vector<double> energy(static_cast<size_t>(frames));
    drive(*s, frames, 1.0f, leftImpulse, [&](int64_t n, ReverbOutput out) {
        energy[static_cast<size_t>(n)] = double(out.left) * out.left + double(out.right) * out.right;
    });
    return test::decayTimeSeconds(std::move(energy), rate);
}

TEST(ReverbDecay, DampRevLengthensEveryNetworksTail) {
    // DampRev 0 is the shortest, most damped tail; 1 the longest.
    for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
        const double t0 = t60Seconds(algorithm, 44100.0f, 0.0f);
        const double tHalf = t60Seconds(algorithm, 44100.0f, 0.5f);
        const double t1 = t60Seconds(algorithm, 44100.0f, 1.0f);
        RecordProperty("T60_" + caseName({algorithm, 44100.0f}),
                       std::to_string(t0) + " " + std::to_string(tHalf) + " " + std::to_string(t1));
        EXPECT_LT(t0, tHalf) << "algorithm " << algorithm;
        EXPECT_LT(tHalf, t1) << "algorithm " << algorithm;
        EXPECT_GT(t0, 0.05) << "algorithm " << algorithm;
    }
}

TEST(ReverbDecay, TailsLastAlikeAtEveryRate) {
    // The line lengths follow the rate and the refined networks' damping takes the matching root
    // of its coefficient, so their tails last the same. The legacy networks take the root of the
    // damping coefficient itself: less damping, a somewhat longer tail at high rates.
    for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
        const double at44k = t60Seconds(algorithm, 44100.0f, 0.5f);
        const double at192k = t60Seconds(algorithm, 192000.0f, 0.5f);
        if (algorithm == kRefinedSpring || algorithm == kRefinedPlate) {
            EXPECT_NEAR(at192k / at44k, 1.0, 0.03) << "algorithm " << algorithm;
        } else {
            EXPECT_GT(at192k / at44k, 1.02) << "algorithm " << algorithm;
            EXPECT_LT(at192k / at44k, 1.3) << "algorithm " << algorithm;
        }
    }
}

// Noise on both inputs, the same for every run.
struct Noise {
    std::mt19937 random{17};
    std::uniform_real_distribution<float> value{-0.5f, 0.5f};
    std::vector<float> left, right;
    explicit Noise(size_t frames) {
        for (size_t n = 0; n < frames; ++n) {
            left.push_back(value(random));
            right.push_back(value(random));
        }
    }
};

TEST(ReverbAmount, NoneReturnsTheStageInput) {
    // AmtRev 0: the offset added to the input and nothing of the network, whatever it holds.
    const Noise noise(20000);
    for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
        auto s = makeReverb(48000.0f, algorithm);
        int64_t differing = 0;
        drive(
            *s, 20000, 0.0f,
            [&](int64_t n, float& l, float& r) {
                l = noise.left[size_t(n)];
                r = noise.right[size_t(n)];
            },
            [&](int64_t n, ReverbOutput out) {
                // Each block's offset starts at +1e-18 and changes sign before every sample.
                const float o = (n % kBlock) % 2 == 0 ? -1e-18f : 1e-18f;
                if (out.left != noise.left[size_t(n)] + o || out.right != noise.right[size_t(n)] + o) ++differing;
            });
        EXPECT_EQ(differing, 0) << "algorithm " << algorithm;
    }
}

TEST(ReverbAmount, FullIsTheNetworkAloneWhichHearsBothChannelsAsOne) {
    // With AmtRev 1 no input reaches the output directly: the same signal on the left or on the
    // right input gives the same output, and that output is not the input.
    const Noise noise(20000);
    for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
        auto fromLeft = makeReverb(48000.0f, algorithm);
        auto fromRight = makeReverb(48000.0f, algorithm);
        std::vector<ReverbOutput> a, b;
        drive(
            *fromLeft, 20000, 1.0f, [&](int64_t n, float& l, float&) { l = noise.left[size_t(n)]; },
            [&](int64_t, ReverbOutput out) { a.push_back(out); });
        drive(
            *fromRight, 20000, 1.0f, [&](int64_t n, float&, float& r) { r = noise.left[size_t(n)]; },
            [&](int64_t, ReverbOutput out) { b.push_back(out); });
        float largest = 0.0f, apart = 0.0f, inputLeft = 0.0f;
        for (size_t n = 0; n < a.size(); ++n) {
            largest = std::max(largest, std::abs(a[n].left));
            apart = std::max({apart, std::abs(a[n].left - b[n].left), std::abs(a[n].right - b[n].right)});
            inputLeft = std::max(inputLeft, std::abs(a[n].left - noise.left[n]));
        }
        EXPECT_GT(largest, 1e-3f) << "algorithm " << algorithm;
        EXPECT_LT(apart, 1e-6f * largest + 1e-7f) << "algorithm " << algorithm;
        EXPECT_GT(inputLeft, 0.1f) << "algorithm " << algorithm;
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
