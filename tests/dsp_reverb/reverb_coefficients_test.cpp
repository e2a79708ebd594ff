// The reverb's damping coefficients: network choice, the values at both ends of the damping
// range, the rate compensation, and the output band-pass of each network.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "effect/dsp/reverb_coefficients.h"

namespace tapestrine::dsp {
namespace {

TEST(ReverbCoefficients, TypeAndVariationPickTheNetwork) {
    EXPECT_EQ(reverbAlgorithmFor(0.0f, 0.0f), kLegacySpring);
    EXPECT_EQ(reverbAlgorithmFor(1.0f, 0.0f), kLegacyPlate);
    EXPECT_EQ(reverbAlgorithmFor(0.0f, 1.0f), kRefinedSpring);
    EXPECT_EQ(reverbAlgorithmFor(1.0f, 1.0f), kRefinedPlate);
}

TEST(ReverbCoefficients, LegacyNetworksAtBothEndsOfTheDamping) {
    // The legacy damping takes the root of the coefficient itself at high rates (less damping
    // there, as the legacy sound has it): square root from 50 kHz, fourth root from 100 kHz.
    const struct {
        int32_t algorithm;
        float damp, rate, decay, diffusion, damping;
    } rows[] = {
        // spring: G x sqrt(0.56) x 0.7 and x 0.3, G = 0.5 at no damping, 0.5^0.01 at full.
        {kLegacySpring, 0.0f, 44100.0f, 0.5f * 0.7483315f * 0.7f, 0.5f * 0.7483315f * 0.3f, 0.2f},
        {kLegacySpring, 1.0f, 44100.0f, 0.9930925f * 0.7483315f * 0.7f, 0.9930925f * 0.7483315f * 0.3f, 0.72f},
        {kLegacySpring, 1.0f, 48000.0f, 0.9930925f * 0.7483315f * 0.7f, 0.9930925f * 0.7483315f * 0.3f, 0.72f},
        {kLegacySpring, 0.0f, 96000.0f, 0.5f * 0.7483315f * 0.7f, 0.5f * 0.7483315f * 0.3f, 0.4472136f},
        {kLegacySpring, 1.0f, 192000.0f, 0.9930925f * 0.7483315f * 0.7f, 0.9930925f * 0.7483315f * 0.3f, 0.9211559f},
        // plate: G and its fourth root; damping 0.4 + 0.4 d.
        {kLegacyPlate, 0.0f, 44100.0f, 0.5f, 0.8408964f, 0.4f},
        {kLegacyPlate, 1.0f, 96000.0f, 0.9930925f, 0.9982714f, 0.8944272f},
        {kLegacyPlate, 1.0f, 192000.0f, 0.9930925f, 0.9982714f, 0.9457416f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "algorithm " << row.algorithm << " damp " << row.damp << " at " << row.rate);
        ReverbCoefficients c;
        computeReverbCoefficients(c, row.algorithm, row.damp, row.rate);
        EXPECT_NEAR(c.decay, row.decay, 1e-5f);
        EXPECT_NEAR(c.diffusion, row.diffusion, 1e-5f);
        EXPECT_NEAR(c.damping, row.damping, 1e-5f);
        EXPECT_NEAR(c.plateInputGain, 1.7f - 0.7f * std::pow(row.damp, 0.7f), 1e-6f);
    }
}

TEST(ReverbCoefficients, RefinedDampingHasNoStepAtTheRateBoundary) {
    // Below 50 kHz the damping is linear in the shape, above it a root of the same factor: both
    // forms must meet at the boundary, for spring and plate alike.
    for (int32_t algorithm : {kRefinedSpring, kRefinedPlate}) {
        for (float damp : {0.0f, 0.3f, 1.0f}) {
            ReverbCoefficients at48, at49, at96;
            computeReverbCoefficients(at48, algorithm, damp, 48000.0f);
            computeReverbCoefficients(at49, algorithm, damp, 49999.0f);
            computeReverbCoefficients(at96, algorithm, damp, 96000.0f);
            EXPECT_EQ(at49.springDampingA, at48.springDampingA);
            EXPECT_EQ(at49.plateDamping, at48.plateDamping);
            // A coefficient per sample applied twice as often: its root.
            if (algorithm == kRefinedSpring) {
                EXPECT_NEAR(1.0f - at96.springDampingA, std::sqrt(1.0f - at48.springDampingA), 1e-6f) << damp;
                EXPECT_NEAR(1.0f - at96.springDampingB, std::sqrt(1.0f - at48.springDampingB), 1e-6f) << damp;
            } else {
                EXPECT_NEAR(1.0f - at96.plateDamping, std::sqrt(1.0f - at48.plateDamping), 1e-6f) << damp;
            }
        }
    }
    ReverbCoefficients c;
    computeReverbCoefficients(c, kRefinedSpring, 1.0f, 44100.0f);
    EXPECT_NEAR(c.springDampingA, 0.58f, 1e-6f);
    EXPECT_NEAR(c.springDampingB, 0.07f, 1e-6f);
    EXPECT_NEAR(c.springGain1, 0.95f, 1e-6f);
}

// The band-pass centre read back from its coefficients, in hertz.
float bandCentre(const ReverbCoefficients& c, float rate) {
    const float onePlusAlpha = 1.0f / (1.0f - c.bandB0);
    return std::acos(-c.bandA1 * onePlusAlpha / 2.0f) * rate / 6.283185f;
}

TEST(ReverbCoefficients, EachNetworkHasItsToneAtEveryRate) {
    const struct {
        int32_t algorithm;
        float damp, hz;
    } rows[] = {
        {kLegacySpring, 0.5f, 800.0f},  {kLegacyPlate, 0.5f, 2000.0f},  {kRefinedSpring, 0.5f, 1600.0f},
        {kRefinedPlate, 0.0f, 3710.0f}, {kRefinedPlate, 1.0f, 2120.0f},
    };
    for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
        for (const auto& row : rows) {
            ReverbCoefficients c;
            computeReverbCoefficients(c, row.algorithm, row.damp, rate);
            EXPECT_NEAR(bandCentre(c, rate), row.hz, 2.0f) << "algorithm " << row.algorithm << " at " << rate;
        }
    }
}

TEST(ReverbCoefficients, OutOfRangeDampingIsHeldInside) {
    for (float damp : {-1.0f, NAN, 7.0f}) {
        for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
            ReverbCoefficients c;
            computeReverbCoefficients(c, algorithm, damp, 44100.0f);
            for (float v : {c.decay, c.damping, c.plateInputGain, c.springDampingA, c.plateDamping, c.bandA1})
                EXPECT_TRUE(std::isfinite(v)) << damp;
        }
    }
    EXPECT_EQ(reverbDampingInRange(NAN), 0.0f);
    EXPECT_EQ(reverbDampingInRange(-1.0f), 0.0f);
    EXPECT_EQ(reverbDampingInRange(7.0f), 1.0f);
    EXPECT_EQ(reverbDampingInRange(0.25f), 0.25f);
}

}  // namespace
}  // namespace tapestrine::dsp
