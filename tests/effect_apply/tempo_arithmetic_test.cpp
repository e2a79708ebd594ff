// Pure delay-time arithmetic: Note ranges, millisecond conversions, ZoomDel range conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effect/dsp/tempo.h"

using namespace tapestrine::dsp;

TEST(NoteRanges, EachBoundBelongsToTheLowerRange) {
    struct Case {
        double bound;
        int atBound;
        int above;
    };
    const Case cases[] = {
        {0.063, 1, 1},   {0.126, 1, 2},   {0.188, 2, 3},   {0.251, 3, 4},    {0.313, 4, 6},
        {0.376, 6, 8},   {0.438, 8, 12},  {0.501, 12, 16}, {0.563, 16, 24},  {0.626, 24, 32},
        {0.688, 32, 48}, {0.751, 48, 64}, {0.813, 64, 96}, {0.876, 96, 128}, {0.938, 128, 192},
    };
    for (const Case& c : cases) {
        // The largest float not above the bound still belongs to the lower range.
        const float at = std::nextafter(static_cast<float>(c.bound), 0.0f);
        const float above = std::nextafter(static_cast<float>(c.bound + 0.0005), 1.0f);
        EXPECT_EQ(noteDivisionFor(at), c.atBound) << c.bound;
        EXPECT_EQ(noteDivisionFor(above), c.above) << c.bound;
    }
    EXPECT_EQ(noteDivisionFor(0.0f), 1);
    EXPECT_EQ(noteDivisionFor(0.5625f), 16);  // the default Note
    EXPECT_EQ(noteDivisionFor(1.0f), 192);
}

TEST(DelayConversions, MillisecondsAndSamples) {
    EXPECT_EQ(samplesToMsRounded(317520, 44100.0f), 7200);
    EXPECT_EQ(samplesToMsRounded(44099, 44100.0f), 1000);  // rounded
    EXPECT_EQ(samplesToMsRounded(44077, 44100.0f), 999);
    EXPECT_EQ(samplesToMsRounded(1536000, 192000.0f), 8000);
    EXPECT_EQ(msToSamples(4000, 44100.0f, 352800), 176400);
    EXPECT_EQ(msToSamples(1, 48000.0f, 384000), 48);
    // Eight seconds at a rate with a fraction is longer than the line: the line holds.
    EXPECT_EQ(msToSamples(8000, 44100.9f, 352800), 352800);
    EXPECT_EQ(samplesToNoteUnits(176400, 5512.5f), 32);
    EXPECT_EQ(samplesToNoteUnits(2756, 5512.5f), 0);  // below half a unit
    EXPECT_EQ(samplesToNoteUnits(2757, 5512.5f), 1);
}

TEST(ZoomRanges, TimeModeTakesTheRangeThatHoldsTheBars) {
    const float rate = 44100.0f;
    const float bar120 = 88200.0f;  // 2 s
    struct Case {
        float zoom;
        float bar;
        float expected;
    };
    const Case cases[] = {
        {8.0f, bar120, 4.0f},    // two bars, 4 s: above 2 s
        {6.0f, bar120, 1.0f},    // one beat, 0.5 s: not above 0.5 s
        {7.0f, bar120, 3.0f},    // one bar, 2 s: above 1 s
        {9.0f, bar120, 5.0f},    // three bars, 6 s
        {18.0f, bar120, 5.0f},   // the longest range
        {7.0f, 44100.0f, 2.0f},  // 1 s: above 0.5 s
        {3.0f, bar120, 3.0f},    // already a time range: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoomToTimeRange(c.zoom, c.bar, rate), c.expected) << c.zoom << " " << c.bar;
    }
}

TEST(ZoomRanges, TempoModeTakesTheBarsThatFitTheTimeRange) {
    const float rate = 44100.0f;
    const float bar120 = 88200.0f;                          // 2 s
    EXPECT_EQ(zoomToBarRange(5.0f, bar120, rate), 18.0f);   // the longest time range
    EXPECT_EQ(zoomToBarRange(4.0f, bar120, rate), 8.0f);    // 4 s hold two bars
    EXPECT_EQ(zoomToBarRange(3.0f, bar120, rate), 7.0f);    // 2 s hold one bar
    EXPECT_EQ(zoomToBarRange(2.0f, bar120, rate), 7.0f);    // at least one
    EXPECT_EQ(zoomToBarRange(1.0f, bar120, rate), 7.0f);    // trunc(0.5 x 2 s)
    EXPECT_EQ(zoomToBarRange(0.0f, bar120, rate), 6.0f);    // one beat
    EXPECT_EQ(zoomToBarRange(12.0f, bar120, rate), 12.0f);  // already bars: unchanged
    // A slow tempo: one bar of 8 s.
    EXPECT_EQ(zoomToBarRange(4.0f, 352800.0f, rate), 6.0f);
    // The result never passes the longest range, whatever the bar length.
    EXPECT_EQ(zoomToBarRange(3.5f, 1.0f, rate), 18.0f);
}

TEST(ZoomRanges, TempoChangeShrinksOnlyBarRangesThatNoLongerFit) {
    EXPECT_EQ(zoomLimitedToBars(12.0f, 3), 9.0f);
    EXPECT_EQ(zoomLimitedToBars(9.0f, 3), 9.0f);
    EXPECT_EQ(zoomLimitedToBars(8.0f, 3), 8.0f);
    EXPECT_EQ(zoomLimitedToBars(18.0f, 3), 18.0f);  // the longest time range stays
    EXPECT_EQ(zoomLimitedToBars(4.0f, 3), 4.0f);    // a time range stays
}
