// The four-glyph rows: tempo, LFO rate and quantize note, left to right; B is a blank, T the
// triplet mark.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/digit_glyphs.h"

using namespace tapestrine::editor;

namespace {

constexpr int8_t B = kBlankGlyph;
constexpr int8_t T = kTripletGlyph;

// The tempo value of bpm, as the effect holds it.
float tempoValue(float bpm) {
    return (bpm - 30.0f) / 320.0f;
}

TEST(DigitGlyphs, TempoCutsToTenthsAfterRoundingTheHundredthsUp) {
    struct Case {
        float tempo;
        DigitGlyphs glyphs;
    } cases[] = {
        {0.28125f, {1, 2, 0, 0}},             // 120.0 BPM
        {0.0f, {B, 3, 0, 0}},                 // 30.0: only the hundreds blank
        {1.0f, {3, 5, 0, 0}},                 // 350.0
        {tempoValue(120.06f), {1, 2, 0, 0}},  // cut, where the value line rounds to 120.1
        {tempoValue(99.96f), {B, 9, 9, 9}},   // the hundredths round up to 99.96..., cut to 99.9
        {tempoValue(100.0f), {1, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(tempoGlyphs(c.tempo), c.glyphs) << c.tempo;
}

TEST(DigitGlyphs, LfoRateInHundredthsWithTheTensBlankWhenZero) {
    EXPECT_EQ(lfoRateGlyphs(0.0f), (DigitGlyphs{B, 0, 0, 1}));  // the 0.01 Hz floor
    EXPECT_EQ(lfoRateGlyphs(1.0f), (DigitGlyphs{1, 5, 0, 0}));
    EXPECT_EQ(lfoRateGlyphs(0.5f), (DigitGlyphs{B, 3, 0, 0}));
    EXPECT_EQ(lfoRateGlyphs(0.25f), (DigitGlyphs{B, 1, 0, 0}));
}

TEST(DigitGlyphs, ValuesOutsideTheRangesStillGiveFourGlyphs) {
    // Remainders, never a glyph outside the strip's digits, and no undefined conversion.
    for (float v : {-1.0f, 2.0f, 1e30f, -1e30f, NAN, INFINITY}) {
        for (const DigitGlyphs& g : {tempoGlyphs(v), lfoRateGlyphs(v)}) {
            for (int8_t glyph : g) EXPECT_TRUE(glyph == B || (glyph > -10 && glyph < 10)) << v;
        }
    }
}

TEST(DigitGlyphs, QuantizeBucketsByTheirUpperBounds) {
    struct Case {
        float note;
        int bucket;
        const char* text;
        DigitGlyphs glyphs;
    } cases[] = {
        {-0.5f, 0, "   1", {B, B, B, 1}},    {0.0f, 0, "   1", {B, B, B, 1}},     {0.0625f, 0, "   1", {B, B, B, 1}},
        {0.0626f, 1, "  T.1", {B, B, T, 1}}, {0.5f, 7, "  T.8", {B, B, T, 8}},    {0.5001f, 8, "  16", {B, B, 1, 6}},
        {0.6f, 9, " T.16", {B, T, 1, 6}},    {0.9375f, 14, " 128", {B, 1, 2, 8}}, {1.0f, 15, "T.128", {T, 1, 2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(quantizeBucket(c.note), c.bucket);
        EXPECT_EQ(std::string(quantizeNoteText(c.bucket)), c.text);
        EXPECT_EQ(quantizeGlyphs(c.bucket), c.glyphs);
    }
    EXPECT_EQ(quantizeBucket(1.5f), -1);
    EXPECT_EQ(quantizeBucket(NAN), -1);
    EXPECT_STREQ(quantizeNoteText(-1), "");
}

}  // namespace
