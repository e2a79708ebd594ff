// The reverb's damping coefficients: network choice, the values at both ends of the damping
// range, the rate compensation, and the refined plate's tone band-pass.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "effect/dsp/reverb_coefficients.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

using testing::makeEngine;

TEST(ReverbCoefficients, TypeAndVariationPickTheNetwork) {
    const struct {
        float type, variation;
        int32_t algorithm;
    } rows[] = {{0.0f, 0.0f, 0}, {1.0f, 0.0f, 1}, {0.0f, 1.0f, 2}, {1.0f, 1.0f, 3}};
    auto engine = makeEngine();
    for (const auto& row : rows) {
        engine->reverbType = row.type;
        engine->reverbVariation = row.variation;
        computeReverbCoefficients(*engine, 0.5f, 44100.0f);
        EXPECT_EQ(engine->reverbAlgorithm, row.algorithm) << row.type << " " << row.variation;
    }
}

TEST(ReverbCoefficients, LegacyNetworksAtBothEndsOfTheDamping) {
    const struct {
        int32_t algorithm;
        float damp, rate, decay, diffusion, damping;
    } rows[] = {
        // spring: G x sqrt(0.56) x 0.7 and x 0.3, G = 0.5 at no damping, 0.5^0.01 at full.
        {0, 0.0f, 44100.0f, 0.5f * 0.7483315f * 0.7f, 0.5f * 0.7483315f * 0.3f, 0.2f},
        {0, 1.0f, 44100.0f, 0.9930925f * 0.7483315f * 0.7f, 0.9930925f * 0.7483315f * 0.3f, 0.72f},
        // plate: G and its fourth root; damping 0.4 + 0.4 d, square root at 96 kHz, fourth at 192.
        {1, 0.0f, 44100.0f, 0.5f, 0.8408964f, 0.4f},
        {1, 1.0f, 96000.0f, 0.9930925f, 0.9982714f, 0.8944272f},
        {1, 1.0f, 192000.0f, 0.9930925f, 0.9982714f, 0.9457416f},
    };
    auto engine = makeEngine();
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "algorithm " << row.algorithm << " damp " << row.damp << " at " << row.rate);
        engine->reverbType = static_cast<float>(row.algorithm);
        engine->reverbVariation = 0.0f;
        computeReverbCoefficients(*engine, row.damp, row.rate);
        EXPECT_NEAR(engine->reverbDecay, row.decay, 1e-5f);
        EXPECT_NEAR(engine->reverbDiffusion, row.diffusion, 1e-5f);
        EXPECT_NEAR(engine->reverbDamping, row.damping, 1e-5f);
        EXPECT_NEAR(engine->plateInputGain, 1.7f - 0.7f * std::pow(row.damp, 0.7f), 1e-6f);
    }
}

TEST(ReverbCoefficients, RefinedDampingHasNoStepAtTheRateBoundary) {
    // Below 50 kHz the damping is linear in the shape, above it a root of the same factor: both
    // forms must meet at the boundary, for spring and plate alike.
    auto engine = makeEngine();
    engine->reverbVariation = 1.0f;
    for (float type : {0.0f, 1.0f}) {
        engine->reverbType = type;
        for (float damp : {0.0f, 0.3f, 1.0f}) {
            computeReverbCoefficients(*engine, damp, 48000.0f);
            const float springA = engine->springDampingA, springB = engine->springDampingB;
            const float plate = engine->plateDamping;
            computeReverbCoefficients(*engine, damp, 49999.0f);
            EXPECT_EQ(engine->springDampingA, springA);
            EXPECT_EQ(engine->plateDamping, plate);
            // A coefficient per sample applied twice as often: its root.
            computeReverbCoefficients(*engine, damp, 96000.0f);
            if (type == 0.0f) {
                EXPECT_NEAR(1.0f - engine->springDampingA, std::sqrt(1.0f - springA), 1e-6f) << damp;
                EXPECT_NEAR(1.0f - engine->springDampingB, std::sqrt(1.0f - springB), 1e-6f) << damp;
            } else {
                EXPECT_NEAR(1.0f - engine->plateDamping, std::sqrt(1.0f - plate), 1e-6f) << damp;
            }
        }
    }
    engine->reverbType = 0.0f;
    computeReverbCoefficients(*engine, 1.0f, 44100.0f);
    EXPECT_NEAR(engine->springDampingA, 0.58f, 1e-6f);
    EXPECT_NEAR(engine->springDampingB, 0.07f, 1e-6f);
    EXPECT_NEAR(engine->springGain1, 0.95f, 1e-6f);
}

TEST(ReverbCoefficients, RefinedPlateToneFallsWithDamping) {
    // The band-pass centre, read back from its coefficients: 3710 Hz undamped, 2120 Hz fully damped.
    auto engine = makeEngine();
    engine->reverbType = 1.0f;
    engine->reverbVariation = 1.0f;
    for (float rate : {44100.0f, 96000.0f}) {
        for (const auto& [damp, hz] : {std::pair{0.0f, 3710.0f}, std::pair{1.0f, 2120.0f}}) {
            computeReverbCoefficients(*engine, damp, rate);
            const float onePlusAlpha = 1.0f / (1.0f - engine->reverbBandB0);
            const float w = std::acos(-engine->reverbBandA1 * onePlusAlpha / 2.0f);
            EXPECT_NEAR(w * rate / 6.283f, hz, 1.0f) << rate << " Hz, damp " << damp;
        }
    }
}

TEST(ReverbCoefficients, OutOfRangeDampingIsHeldInside) {
    auto engine = makeEngine();
    for (float damp : {-1.0f, NAN, 7.0f}) {
        for (float type : {0.0f, 1.0f})
            for (float variation : {0.0f, 1.0f}) {
                engine->reverbType = type;
                engine->reverbVariation = variation;
                computeReverbCoefficients(*engine, damp, 44100.0f);
                for (float v : {engine->reverbDecay, engine->reverbDamping, engine->plateInputGain,
                                engine->springDampingA, engine->plateDamping, engine->reverbBandA1})
                    EXPECT_TRUE(std::isfinite(v)) << damp;
            }
    }
}

}  // namespace
}  // namespace tapestrine::dsp
