// The row of the readout tables (readout_texts.cpp for the global parameters and the editor's own
// tags, readout_taps.cpp for the per-tap ones) and the compose functions of the kinds of readout
// both tables use: a switch's two texts, a percentage, a pair of shares, a gain, a depth, a cutoff,
// a filter boost, a name from a list, a fixed text.
//
// A per-tap row covers the eight parameters of one family and its texts are formats whose first
// "%d" is the tap number 1-8 (the tap gain's value line alone has none); any other row covers one
// or more tags and is composed with kNoTap, its fixed texts shown as they are.
//
// Callers: composeReadout on the GUI thread. Pure but for the effect's reads; no allocation.
#pragma once

#include <cstdint>

#include "editor/readout_texts.h"

namespace tapestrine::editor {

struct ReadoutRow;
// What a row does with the tag's value v; tap is the tap number 1-8 or kNoTap.
using ComposeReadout = void (*)(VEK417& effect, const ReadoutRow& row, int32_t tap, float v, const ReadoutState& state,
                                Readout& out);

inline constexpr int32_t kNoTap = 0;

// Tags firstTag..lastTag sharing a readout. `first` and `second` are the row's value texts
// (formats or fixed texts, by its compose function); `names` a list chosen by value.
struct ReadoutRow {
    int32_t firstTag;
    int32_t lastTag;
    ComposeReadout compose;
    const char* first;
    const char* second;
    const char* hint;
    const char* const* names = nullptr;
    int32_t nameCount = 0;
};

namespace readout {

// ---- The numbers the kinds show ----
// w = v x 100 in single precision, and the two shares (int)(100 - w), (int)w of a balance.
float percent(float v);
int32_t leftShare(float v);
int32_t rightShare(float v);
// 20 log10(4 v^2) dB, limited to -100 .. +100.
float gainDb(float v);
// (v - 0.5) x 200, limited to -100 .. +100.
float depthPercent(float v);
// The filter frequency 20 x 2^(9.965784 v) rounded to whole hertz.
int32_t cutoffHz(float v);
// The entry (int)(v x (count - 1) + 0.5) of a list, or null outside it.
const char* choice(float v, const char* const* names, int32_t count);

// ---- The lines ----
// The value line as a plain text: text as it is (null: empty).
void setText(Readout& out, const char* text);
// The hint line as a plain text.
void setHintText(Readout& out, const char* hint);
// The hint line: the row's hint, a format of the tap number when tap is not kNoTap.
void setHint(Readout& out, const ReadoutRow& row, int32_t tap);

// ---- Compose functions by kind of row (value line, then the row's hint) ----
// Nothing: both lines kept.
void nothing(VEK417&, const ReadoutRow&, int32_t, float, const ReadoutState&, Readout&);
// `first`.
void fixedText(VEK417&, const ReadoutRow& row, int32_t tap, float, const ReadoutState&, Readout& out);
// `first` at 0, else `second`.
void offWhenZero(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` below 0.5, else `second`.
void firstBelowHalf(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `second` above 0.5, else `first`.
void secondAboveHalf(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with percent(v).
void percentValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with leftShare(v), rightShare(v).
void percentPair(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with gainDb(v) and no tap number (a tap's gain reads as the master output's).
void gainValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with depthPercent(v).
void depthValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with cutoffHz(v).
void cutoffValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// `first` with the filter's boost in dB.
void boostValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);
// The entry of `names` that v picks; an empty line outside the list.
void choiceValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out);

}  // namespace readout

}  // namespace tapestrine::editor
