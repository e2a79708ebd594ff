// The four-glyph rows of the editor's LCD panel: the tempo, the delay-time quantize note and the
// LFO rate, each as four glyph codes of the digit strip, from left to right; and the quantize
// note's text for the value line.
//
// Glyph codes are frames of the digit strip: 0-9 the digits, 10 a blank, 30 the letter T (the
// triplet mark). Pure functions of their arguments: any thread, no allocation.
#pragma once

#include <array>
#include <cstdint>

namespace tapestrine::editor {

constexpr int kDigitGlyphCount = 4;
constexpr int8_t kBlankGlyph = 10;
constexpr int8_t kTripletGlyph = 30;

using DigitGlyphs = std::array<int8_t, kDigitGlyphCount>;

// The tempo 320 t + 30 BPM in tenths: hundreds (blank when 0), tens, units, tenths. The hundredths
// are rounded up first, then cut: 120.06 BPM shows 1 2 0 0.
DigitGlyphs tempoGlyphs(float tempo);

// The LFO rate 16^v - 1 Hz (at least 0.01) in hundredths, rounded half up: tens (blank when 0),
// units, tenths, hundredths.
DigitGlyphs lfoRateGlyphs(float freqMod);

// Number of quantize-note buckets: a straight note and its triplet for 1, 2, 4, 8, 16, 32, 64, 128.
constexpr int kQuantizeBucketCount = 16;

// The bucket (0-15) of a quantize-note value: the first k with q <= (k + 1) / 16, so values at or
// below 0 fall into bucket 0. -1 for a value above 1 or NaN.
int quantizeBucket(float note);
// The bucket's glyphs and its text for the value line (at most 5 characters: "T.128").
DigitGlyphs quantizeGlyphs(int bucket);
const char* quantizeNoteText(int bucket);

}  // namespace tapestrine::editor
