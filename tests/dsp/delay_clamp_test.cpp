// No tap delay or read position may ever point outside its delay line, whatever the rate, tempo,
// note and mode; and Time mode keeps the time the user set.
#include <gtest/gtest.h>

#include <cmath>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/tempo_state.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

using testing::makeEngine;
using testing::setRate;
using testing::startAt;

constexpr float kTimeMode = 0.0f;
constexpr float kTempoMode = 0.5f;
constexpr float kSyncMode = 1.0f;

void expectInsideLine(const EngineState& e) {
    for (int t = 0; t < kTapCount; ++t) {
        ASSERT_GE(e.tapDelaySamples[t], 0) << "tap " << t;
        ASSERT_LE(e.tapDelaySamples[t], e.bufferLength) << "tap " << t;
        ASSERT_GE(e.tapReadPositions[t], 0) << "tap " << t;
        ASSERT_LT(e.tapReadPositions[t], ringFrames(e.bufferLength)) << "tap " << t;
    }
    ASSERT_GE(e.writePosition, 0);
    ASSERT_LT(e.writePosition, ringFrames(e.bufferLength));
}

// The user's delays: the longest, a short one and a few in between, as fractions and note units.
void setLongDelays(EngineState& e) {
    const float fractions[kTapCount] = {1.0f, 0.999f, 0.5f, 0.3f, 0.0125f, 0.0f, 0.75f, 1.0f};
    for (int t = 0; t < kTapCount; ++t) {
        e.tapDelayValue[t] = fractions[t];
        e.tapNoteUnits[t] = 1000 * (t + 1);  // far beyond any line
    }
}

TEST(DelayClamp, ResumeInTimeModeKeepsTheUsersTime) {
    // 77 BPM with whole-note units: the delay snapped to note units would be 3 x 137454.5 = 412363
    // samples against a line of 352800.
    auto engine = makeEngine();
    setRate(*engine, 44100.0f);
    EngineState& e = *engine;
    e.timeMode = kTimeMode;
    e.tempoBpm = 77.0f;
    e.noteDivision = 1;
    computeBarArithmetic(e, 44100.0f);
    setTapDelayValue(e, 0, 1.0f);
    setTapDelayValue(e, 1, 0.3f);
    resumeEngine(e, testing::kDefaultSpeedEf);
    EXPECT_EQ(e.tapDelaySamples[0], 352800);
    EXPECT_EQ(e.tapDelayMs[0], 8000);
    EXPECT_EQ(e.tapNoteUnits[0], 3);
    EXPECT_EQ(e.tapDelaySamples[1], 105840);
    EXPECT_EQ(e.tapDelayMs[1], 2400);

    // The same time after a move to 96 kHz.
    startAt(e, 96000.0f);
    EXPECT_EQ(e.tapDelaySamples[1], 230400);
    EXPECT_EQ(e.tapDelayMs[1], 2400);
    EXPECT_FLOAT_EQ(e.tapDelayFraction[1], 0.3f);
    expectInsideLine(e);
}

TEST(DelayClamp, ResumeInTimeModeGivesBackExactlyTheDelayInUse) {
    // Delays whose fraction of the line does not multiply back to whole samples: values the host
    // set, then a millisecond step either way. A suspend and resume at the same rate must not move
    // any of them by a sample, nor change what the readouts show.
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f};
    const float values[] = {0.123456f, 0.999999f, 0.0000037f, 0.5f, 0.0311f, 0.7071f, 0.2f, 0.05f};
    auto engine = makeEngine();
    EngineState& e = *engine;
    for (float rate : rates) {
        ASSERT_EQ(setRate(e, rate).result, RateChange::Ready);
        resumeEngine(e, testing::kDefaultSpeedEf);
        e.timeMode = kTimeMode;
        for (bool longer : {false, true}) {
            for (int t = 0; t < kTapCount; ++t) {
                setTapDelayValue(e, t, values[t]);
                if (t % 2 == 1) stepTapDelay(e, t, longer);
            }
            int32_t samples[kTapCount];
            float fractions[kTapCount];
            int32_t ms[kTapCount];
            for (int t = 0; t < kTapCount; ++t) {
                samples[t] = e.tapDelaySamples[t];
                fractions[t] = e.tapDelayFraction[t];
                ms[t] = e.tapDelayMs[t];
            }
            suspendEngine(e);
            resumeEngine(e, testing::kDefaultSpeedEf);
            for (int t = 0; t < kTapCount; ++t) {
                SCOPED_TRACE(::testing::Message() << rate << " Hz, tap " << t << (longer ? " longer" : " shorter"));
                EXPECT_EQ(e.tapDelaySamples[t], samples[t]);
                EXPECT_EQ(e.tapDelayFraction[t], fractions[t]);
                EXPECT_EQ(e.tapDelayMs[t], ms[t]);
            }
        }
    }
}

TEST(DelayClamp, ResumePlacesEachReadPositionItsDelayBehindTheWritePosition) {
    // Each read position must name the frame written exactly `delay` samples ago on the ring,
    // the full line included; the block processors advance positions on the same ring.
    auto engine = makeEngine();
    EngineState& e = *engine;
    startAt(e, 44100.0f);
    const int32_t n = e.bufferLength;
    const int32_t frames = ringFrames(n);
    const int32_t delays[kTapCount] = {0, 1, 2, n / 2, n - 2, n - 1, n, n};
    const int32_t writePositions[] = {0, 1, n / 2, n - 1, n};
    for (int32_t wp : writePositions) {
        for (int t = 0; t < kTapCount; ++t) e.tapDelaySamples[t] = delays[t];
        e.writePosition = wp;
        resetReadPositions(e);
        for (int t = 0; t < kTapCount; ++t) {
            const int32_t behind = ((wp - e.tapReadPositions[t]) % frames + frames) % frames;
            EXPECT_EQ(behind, delays[t]) << "write position " << wp << ", tap " << t;
        }
        expectInsideLine(e);
    }
}

TEST(DelayClamp, ResumeInTempoModeShortensToWholeBars) {
    auto engine = makeEngine();
    setRate(*engine, 44100.0f);
    EngineState& e = *engine;
    e.timeMode = kTempoMode;
    e.tempoBpm = 77.0f;
    e.noteDivision = 1;
    e.tapNoteUnits[0] = 3;
    resumeEngine(e, testing::kDefaultSpeedEf);
    EXPECT_EQ(e.barsInBuffer, 2);
    EXPECT_EQ(e.tapNoteUnits[0], 2);
    EXPECT_EQ(e.tapDelaySamples[0], 274909);  // two bars of 137454.55
    expectInsideLine(e);
}

TEST(DelayClamp, EveryRateTempoNoteAndModeStaysInsideTheLine) {
    const float rates[] = {44100.0f, 44100.9f, 48000.0f, 88200.0f, 96000.0f, 191999.9f, 192000.0f};
    const float tempos[] = {30.0f, 77.0f, 120.0f, 121.0f, 350.0f};
    const int32_t divisions[] = {1, 3, 16, 192};
    const float modes[] = {kTimeMode, kTempoMode, kSyncMode};
    auto engine = makeEngine();
    EngineState& e = *engine;
    for (float rate : rates) {
        ASSERT_EQ(setRate(e, rate).result, RateChange::Ready);
        for (float tempo : tempos)
            for (int32_t division : divisions)
                for (float mode : modes) {
                    SCOPED_TRACE(::testing::Message()
                                 << rate << " Hz " << tempo << " BPM 1/" << division << " mode " << mode);
                    e.tempoBpm = tempo;
                    e.noteDivision = division;
                    e.timeMode = mode;
                    setLongDelays(e);
                    resumeEngine(e, testing::kDefaultSpeedEf);
                    expectInsideLine(e);
                    ASSERT_LE(e.barSpanSamples, e.bufferLength);
                }
    }
}

TEST(DelayClamp, ARateChangeWithoutResumePullsDelaysAndWritePositionInside) {
    auto engine = makeEngine();
    EngineState& e = *engine;
    startAt(e, 192000.0f);
    for (int t = 0; t < kTapCount; ++t) e.tapDelaySamples[t] = e.bufferLength - t;
    e.writePosition = e.bufferLength - 1;
    e.barSpanSamples = e.bufferLength;

    ASSERT_EQ(setRate(e, 44100.0f).result, RateChange::Ready);
    EXPECT_EQ(e.writePosition, 0);
    EXPECT_LE(e.barSpanSamples, e.bufferLength);
    expectInsideLine(e);
}

TEST(DelayClamp, TruncationSaturatesInsteadOfOverflowing) {
    const struct {
        double x;
        int32_t expected;
    } rows[] = {{-1.5, 0}, {0.9, 0}, {352800.7, 352800}, {1e12, 352800}, {NAN, 0}, {INFINITY, 352800}};
    for (const auto& row : rows) EXPECT_EQ(truncClamped(row.x, 0, 352800), row.expected) << row.x;
}

}  // namespace
}  // namespace tapestrine::dsp
