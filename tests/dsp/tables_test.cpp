// Edge entries and shape of the lookup tables and of the per-rate filter tables.
#include <gtest/gtest.h>

#include <cmath>

#include "effect/dsp/lookup_tables.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(LookupTables, EdgeEntries) {
    auto engine = testing::makeEngine();
    const EngineState& e = *engine;

    EXPECT_EQ(e.octaveRatioTable[0], 0.125f);
    EXPECT_EQ(e.octaveRatioTable[2000], 1.0f);
    EXPECT_EQ(e.octaveRatioTable[4000], 8.0f);

    // sin(pi) at both ends; a quarter period in is the minimum, since the table starts downwards.
    EXPECT_NEAR(e.lfoSineTable[0], 0.0f, 1e-6f);
    EXPECT_NEAR(e.lfoSineTable[999], 0.0f, 1e-5f);
    EXPECT_LT(e.lfoSineTable[1], 0.0f);
    EXPECT_NEAR(e.lfoSineTable[static_cast<int>((kPi / 2 + kPi) * kLfoSineScale)], 1.0f, 1e-4f);

    EXPECT_FLOAT_EQ(e.squareTable[1], 2.5e-9f);
    EXPECT_EQ(e.squareTable[0], e.squareTable[1]);
    EXPECT_EQ(e.squareTable[20000], 1.0f);
    for (float v : e.squareTable) ASSERT_GT(v, 0.0f);  // the follower divides by entries
}

TEST(FilterTables, FilledForEachRateFiniteAndRising) {
    const float rates[] = {44100.0f, 79999.0f, 96000.0f, 192000.0f};
    auto engine = testing::makeEngine();
    for (float rate : rates) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(testing::setRate(*engine, rate).result, RateChange::Ready);
        const EngineState& e = *engine;
        EXPECT_EQ(e.svfCoefficientTable[0], 0.0f);
        EXPECT_EQ(e.biquadTanTable[0], 0.0f);
        for (int i = 1; i < kFilterTableEntries; ++i) {
            ASSERT_TRUE(std::isfinite(e.biquadTanTable[i])) << i;
            ASSERT_GT(e.svfCoefficientTable[i], e.svfCoefficientTable[i - 1]) << i;
            ASSERT_GT(e.biquadTanTable[i], e.biquadTanTable[i - 1]) << i;
        }
        // Entry i stands for i / 2 Hz: 1 kHz is entry 2000.
        const double os = oversamplingFactor(rate);
        EXPECT_NEAR(e.svfCoefficientTable[2000], 2.0 * std::sin(kPi * 1000.0 / (os * rate)), 1e-6);
        EXPECT_NEAR(e.biquadTanTable[40000], std::tan(kPi * 20000.0 / rate), 1e-5 * std::tan(kPi * 20000.0 / rate));
    }
}

}  // namespace
}  // namespace tapestrine::dsp
