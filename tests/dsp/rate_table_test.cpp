// Sizes and rate-dependent values for each supported rate, and the bar arithmetic of resume.
#include <gtest/gtest.h>

#include <cmath>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lookup_tables.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

using testing::makeEngine;
using testing::setRate;
using testing::startAt;

// Expected values for one rate: line frames, reverb mask, oversampling factor and fade wait.
struct RateRow {
    float rate;
    int32_t frames;
    int32_t mask;
    int oversampling;
    int32_t fadeWait;
};

// Rows sit at both sides of each step: 44100.9 Hz sizes like 44100 Hz, the mask grows between
// 48000 and 50000 Hz and again between 96000 and 100000 Hz, and the oversampling factor falls from
// 4 to 3 to 2. Frames are eight times the rate and the fade wait is half of it.
const RateRow kRates[] = {
    {44100.0f, 352800, 0x7fff, 4, 22050},    {44100.9f, 352800, 0x7fff, 4, 22050},
    {48000.0f, 384000, 0x7fff, 4, 24000},    {50000.0f, 400000, 0xffff, 4, 25000},
    {80000.0f, 640000, 0xffff, 3, 40000},    {96000.0f, 768000, 0xffff, 3, 48000},
    {100000.0f, 800000, 0x1ffff, 3, 50000},  {190000.0f, 1520000, 0x1ffff, 2, 95000},
    {192000.0f, 1536000, 0x1ffff, 2, 96000},
};

TEST(RateTable, EachSupportedRateSizesLinesAndDerivedValues) {
    // One engine is reused across all rows, so each rate change replaces the sizes left by the
    // previous row.
    auto engine = makeEngine();
    for (const RateRow& row : kRates) {
        SCOPED_TRACE(row.rate);
        EXPECT_EQ(oversamplingFactor(row.rate), row.oversampling);
        const auto outcome = setRate(*engine, row.rate);
        ASSERT_EQ(outcome.result, RateChange::Ready);
        // The reverb set-up callback must run exactly once for each rate change that succeeds.
        EXPECT_EQ(outcome.reverbSetups, 1);
        EXPECT_EQ(engine->bufferLength, row.frames);
        EXPECT_EQ(engine->reverb.mask, row.mask);
        EXPECT_EQ(engine->effectReady.load(), 1);
        EXPECT_TRUE(reverbAllocated(engine->reverb));
        EXPECT_EQ(engine->sampleRateValid.load(), 1);

        resumeEngine(*engine, testing::kDefaultSpeedEf);
        EXPECT_EQ(engine->effectStatus.load(), kStatusRunning);
        EXPECT_EQ(engine->effectReady.load(), 1);
        EXPECT_EQ(engine->tapFadeWait, row.fadeWait);
        // These are float comparisons against values computed from the row's rate.
        EXPECT_FLOAT_EQ(engine->tapFadeStep[0], 2.0f / row.rate);
        EXPECT_FLOAT_EQ(engine->slowSmoothPole[3], std::exp(-47.12389f / row.rate));
        EXPECT_FLOAT_EQ(engine->fastSmoothGain[0], 1.0f - std::exp(-392.6991f / row.rate));

        // The last frame of every line and the last sample of every reverb line are ours to touch.
        for (DelayLineFrame* line : engine->delayBuffers) line[row.frames].lane[3] = 1.0f;
        // Writing at index mask, the last of mask + 1 samples, lets ASan catch a line that is too
        // short.
        for (float* line : engine->reverb.lines) line[row.mask] = 1.0f;
    }
}

struct BarRow {
    float tempo;
    float noteUnitSamples;
    float barSamples;
    int32_t barsInBuffer;
    int32_t barSpanSamples;
    float barSpanFraction;
};

// At 120 BPM, 16 note units of 5512.5 samples make a bar of 88200, which fits 4 times in 352800
// frames. At 100 BPM, 352800 / 105840 is 3.33, so 3 whole bars span 317520 samples, 0.9 of the
// line.
TEST(RateTable, BarArithmeticAt44100) {
    const BarRow rows[] = {
        {120.0f, 5512.5f, 88200.0f, 4, 352800, 1.0f},
        {100.0f, 6615.0f, 105840.0f, 3, 317520, 0.9f},
    };
    auto engine = makeEngine();
    setRate(*engine, 44100.0f);
    for (const BarRow& row : rows) {
        SCOPED_TRACE(row.tempo);
        engine->tempoBpm = row.tempo;
        // Tempo takes effect on resume, which recomputes the bar arithmetic.
        resumeEngine(*engine, testing::kDefaultSpeedEf);
        EXPECT_FLOAT_EQ(engine->noteUnitSamples, row.noteUnitSamples);
        EXPECT_FLOAT_EQ(engine->barSamples, row.barSamples);
        EXPECT_EQ(engine->barsInBuffer, row.barsInBuffer);
        EXPECT_EQ(engine->barSpanSamples, row.barSpanSamples);
        EXPECT_FLOAT_EQ(engine->barSpanFraction, row.barSpanFraction);
    }
}

TEST(RateTable, RefusedRatesChangeNoSizeAndComputeNothingFromTheRefusedRate) {
    // The refused rates are zero, just below 44100 Hz, just above 192000 Hz, negative, NaN and
    // infinity.
    const float refused[] = {0.0f, 43999.0f, 192000.5f, -48000.0f, NAN, INFINITY};
    auto engine = makeEngine();
    startAt(*engine, 48000.0f);
    // Pointers and derived values are recorded so the loop can show that a refused rate neither
    // reallocates nor recomputes them.
    const DelayLineFrame* line0 = engine->delayBuffers[0];
    const float* reverb0 = engine->reverb.lines[0];
    const float pole = engine->slowSmoothPole[0];
    const float svfTop = engine->svfCoefficientTable[kFilterTableEntries - 1];

    for (float rate : refused) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(setRate(*engine, rate).result, RateChange::Refused);
        EXPECT_EQ(engine->effectStatus.load(), kStatusRateOutOfRange);
        EXPECT_EQ(engine->sampleRateValid.load(), 0);
        EXPECT_EQ(engine->effectReady.load(), 0);
        EXPECT_EQ(engine->bufferLength, 384000);
        EXPECT_EQ(engine->reverb.mask, 0x7fff);
        EXPECT_EQ(engine->delayBuffers[0], line0);
        EXPECT_EQ(engine->reverb.lines[0], reverb0);
        EXPECT_EQ(engine->svfCoefficientTable[kFilterTableEntries - 1], svfTop);

        // Resume after a refusal falls back on the last accepted rate, 48000 Hz: a fade wait of
        // 24000 and a step of 2 / 48000.
        resumeEngine(*engine, testing::kDefaultSpeedEf);
        EXPECT_EQ(engine->effectStatus.load(), kStatusRateOutOfRange);
        EXPECT_EQ(engine->sampleRateValid.load(), 0);
        EXPECT_EQ(engine->slowSmoothPole[0], pole);
        EXPECT_EQ(engine->tapFadeWait, 24000);
        EXPECT_FLOAT_EQ(engine->tapFadeStep[0], 2.0f / 48000.0f);
        EXPECT_TRUE(std::isfinite(engine->lfoPhaseStep));
        EXPECT_TRUE(std::isfinite(engine->envelopeFastCoef));
        EXPECT_TRUE(std::isfinite(engine->noteUnitSamples));
        EXPECT_EQ(engine->barsInBuffer, 4);  // 384000 / 96000 at 120 BPM
    }
    // A supported rate afterwards brings the effect back.
    startAt(*engine, 44100.0f);
    // The return to a supported rate restores both the running status and the ready flag.
    EXPECT_EQ(engine->effectStatus.load(), kStatusRunning);
    EXPECT_EQ(engine->effectReady.load(), 1);
}

}  // namespace
}  // namespace tapestrine::dsp
