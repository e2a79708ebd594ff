// Glyph rows of the tempo, quantize-note and LFO-rate readouts (see digit_glyphs.h).
#include "editor/digit_glyphs.h"

#include <cmath>

#include "editor/readout_numbers.h"
#include "effect/dsp/tempo.h"
#include "effect/dsp/tempo_lfo.h"

namespace tapestrine::editor {

namespace {

// Four decimal places of n, the first blank when it is 0. A value outside 0..9999 keeps its last
// four places (and a negative one its signs, which the digit views clamp to 0).
DigitGlyphs fourPlaces(int32_t n) {
    n %= 100000;
    n %= 10000;
    const int32_t first = n / 1000;
    return {static_cast<int8_t>(first == 0 ? kBlankGlyph : first), static_cast<int8_t>((n % 1000) / 100),
            static_cast<int8_t>((n % 100) / 10), static_cast<int8_t>(n % 10)};
}

struct QuantizeNote {
    const char* text;
    DigitGlyphs glyphs;
};

constexpr int8_t B = kBlankGlyph;
constexpr int8_t T = kTripletGlyph;

constexpr QuantizeNote kQuantizeNotes[kQuantizeBucketCount] = {
    {"   1", {B, B, B, 1}}, {"  T.1", {B, B, T, 1}}, {"   2", {B, B, B, 2}}, {"  T.2", {B, B, T, 2}},
    {"   4", {B, B, B, 4}}, {"  T.4", {B, B, T, 4}}, {"   8", {B, B, B, 8}}, {"  T.8", {B, B, T, 8}},
    {"  16", {B, B, 1, 6}}, {" T.16", {B, T, 1, 6}}, {"  32", {B, B, 3, 2}}, {" T.32", {B, T, 3, 2}},
    {"  64", {B, B, 6, 4}}, {" T.64", {B, T, 6, 4}}, {" 128", {B, 1, 2, 8}}, {"T.128", {T, 1, 2, 8}},
};

}  // namespace

DigitGlyphs tempoGlyphs(float tempo) {
    // Tenths of a BPM after rounding the hundredths up, in single precision.
    const float hundredths = std::ceil(dsp::tempoFromValue(tempo) * 100.0f);
    return fourPlaces(saturatingTrunc(hundredths / 10.0f));
}

DigitGlyphs lfoRateGlyphs(float freqMod) {
    return fourPlaces(saturatingTrunc(dsp::lfoRateHzFor(freqMod) * 100.0f + 0.5f));
}

int quantizeBucket(float note) {
    for (int bucket = 0; bucket < kQuantizeBucketCount; ++bucket)
        if (note <= static_cast<float>(bucket + 1) / kQuantizeBucketCount) return bucket;
    return -1;
}

DigitGlyphs quantizeGlyphs(int bucket) {
    if (bucket < 0 || bucket >= kQuantizeBucketCount) return {B, B, B, B};
    return kQuantizeNotes[bucket].glyphs;
}

const char* quantizeNoteText(int bucket) {
    if (bucket < 0 || bucket >= kQuantizeBucketCount) return "";
    return kQuantizeNotes[bucket].text;
}

}  // namespace tapestrine::editor
