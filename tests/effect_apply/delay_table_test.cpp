// Tap delays in samples over a table of tempos, note units and rates: in Tempo mode a delay is a
// whole number of note units inside the whole bars that fit the line; the read-backs describe
// exactly the delay the engine uses.
#include <cmath>

#include "tests/effect_apply/apply_fixture.h"

namespace {

struct NoteChoice {
    float value;
    int division;
};
const NoteChoice kNotes[] = {{0.03f, 1}, {0.2f, 3}, {0.3f, 4}, {0.55f, 16}, {0.7f, 48}, {0.97f, 192}};
const float kTempos[] = {60.0f, 90.0f, 100.0f, 120.0f, 121.0f, 200.0f};
const float kRates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f};
const float kDelayValues[] = {1.0f, 0.5f, 0.37f, 0.013f};

// The longest whole-unit delay not above `requested` units and not past the span (double maths).
long expectedNoteDelay(double unitSamples, long requestedUnits, long span) {
    long units = requestedUnits;
    while (units > 0 && std::floor(units * unitSamples) > span) --units;
    return static_cast<long>(std::floor(units * unitSamples));
}

}  // namespace

class DelayTable : public ApplyTest {};

TEST_F(DelayTable, TempoModeDelaysAreWholeNoteUnitsWithinTheBars) {
    for (float rate : kRates) {
        useRate(rate);
        const long n = static_cast<long>(rate) * 8;
        set(kTimeTempoSync, 0.5f);
        for (float bpm : kTempos) {
            set(kCurrentTempo, (bpm - 30.0f) / 320.0f);
            ASSERT_NEAR(s.tempoBpm, bpm, 1e-3f);
            const double bar = static_cast<double>(rate) * 240.0 / bpm;
            const long bars = static_cast<long>(n / bar);
            const long span = static_cast<long>(std::floor(bars * bar + 0.5));
            ASSERT_EQ(s.barsInBuffer, bars) << rate << " " << bpm;
            ASSERT_NEAR(s.barSpanSamples, span, 1) << rate << " " << bpm;
            ASSERT_LE(s.barSpanSamples, s.bufferLength);
            for (const NoteChoice& note : kNotes) {
                set(kCurrentNote, note.value);
                ASSERT_EQ(s.noteDivision, note.division);
                const double unit = static_cast<double>(rate) * 240.0 / (note.division * bpm);
                for (float v : kDelayValues) {
                    set(kDelayTimeTap0 + 2, v);
                    const long exact = static_cast<long>(std::floor(n * static_cast<double>(v)));
                    const long requested = static_cast<long>(std::floor(exact / unit + 0.5));
                    const long expected = expectedNoteDelay(unit, requested, s.barSpanSamples);
                    const int32_t samples = s.tapDelaySamples[2];
                    SCOPED_TRACE(testing::Message()
                                 << rate << " Hz " << bpm << " BPM 1/" << note.division << " v " << v);
                    EXPECT_NEAR(samples, expected, 1);
                    EXPECT_LE(samples, s.barSpanSamples);
                    EXPECT_GE(samples, 0);
                    // Whole units: the delay is its units times the unit, and one more unit would not fit.
                    const int32_t units = s.tapNoteUnits[2];
                    EXPECT_EQ(samples, static_cast<int32_t>(static_cast<float>(units) * s.noteUnitSamples));
                    EXPECT_TRUE(units >= requested ||
                                static_cast<float>(units + 1) * s.noteUnitSamples >= s.barSpanSamples + 1);
                    // Read-backs: the fraction gives back the samples, milliseconds rounded.
                    EXPECT_EQ(std::lround(internal(kDelayDisplay0 + 2) * internal(kBufferSize)), samples);
                    EXPECT_EQ(internal(kDelayTimeTap0Proces_ms + 2),
                              std::floor(static_cast<float>(samples * 1000LL) / rate + 0.5f));
                    EXPECT_EQ(internal(kDelayTimeTap0Proces_note + 2), units);
                    // The working value stays what was set.
                    EXPECT_EQ(working(kDelayTimeTap0 + 2), v);
                }
            }
        }
    }
}

TEST_F(DelayTable, TimeModeDelaysAreTheFractionOfTheLine) {
    for (float rate : kRates) {
        useRate(rate);
        set(kTimeTempoSync, 0.0f);
        const long n = static_cast<long>(rate) * 8;
        for (float v : kDelayValues) {
            set(kDelayTimeTap0 + 5, v);
            const double exact = n * static_cast<double>(v);
            SCOPED_TRACE(testing::Message() << rate << " Hz v " << v);
            EXPECT_NEAR(s.tapDelaySamples[5], std::floor(exact), 1);
            EXPECT_LE(s.tapDelaySamples[5], s.bufferLength);
            EXPECT_NEAR(s.tapDelayMs[5], std::floor(exact * 1000.0 / rate + 0.5), 1);
            EXPECT_EQ(std::lround(internal(kDelayDisplay0 + 5) * internal(kBufferSize)), s.tapDelaySamples[5]);
        }
    }
}

TEST_F(DelayTable, TheLongestDelayUsesTheWholeLineAtEveryRate) {
    for (float rate : {44100.0f, 44100.9f, 96000.0f, 192000.0f}) {
        useRate(rate);
        set(kTimeTempoSync, 0.0f);
        set(kDelayTimeTap0, 1.0f);
        EXPECT_EQ(s.tapDelaySamples[0], s.bufferLength) << rate;
        // Stepping longer from there stays inside the line.
        set(kDelayTimeTap0Up, 1.0f);
        EXPECT_LE(s.tapDelaySamples[0], s.bufferLength) << rate;
    }
}
