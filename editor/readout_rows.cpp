// The readout row's kinds and the numbers they show (see readout_rows.h and readout_texts.h).
#include "editor/readout_rows.h"

#include <cmath>

#include "editor/readout_numbers.h"
#include "effect/parameter_application_curves.h"

namespace tapestrine::editor {

namespace readout {

float percent(float v) {
    return v * 100.0f;
}
// With v = 0.25, percent gives 25, so the left share is 75 and the right 25; both shares come from
// the same single-precision w.
int32_t leftShare(float v) {
    return saturatingTrunc(100.0f - percent(v));
}
int32_t rightShare(float v) {
    return saturatingTrunc(percent(v));
}

float gainDb(float v) {
    // levelGain(0) gives 0, whose log is minus infinity; the negated test turns that, and NaN,
    // into -100. v = 0.5 gives gain 1 and 0 dB.
    const float db = 20.0f * std::log10(effect::levelGain(v));
    if (!(db >= -100.0f)) return -100.0f;
    return db > 100.0f ? 100.0f : db;
}

float depthPercent(float v) {
    // v = 0.75 gives +50; the negated test sends NaN to -100.
    const float depth = (v - 0.5f) * 200.0f;
    if (!(depth >= -100.0f)) return -100.0f;
    return depth > 100.0f ? 100.0f : depth;
}

int32_t cutoffHz(float v) {
    // Adding 0.5 before truncating rounds a positive frequency to nearest, e.g. 440.5 Hz shows
    // 441.
    return saturatingTrunc(effect::cutoffHzFor(v) + 0.5f);
}

const char* choice(float v, const char* const* names, int32_t count) {
    // With the eight filter types, v = 0.5 gives 0.5 x 7 + 0.5 = 4.0, entry 4; a negative k or one
    // past the end yields null.
    const int32_t k = saturatingTrunc(v * static_cast<float>(count - 1) + 0.5f);
    return k >= 0 && k < count ? names[k] : nullptr;
}

namespace {

// The value line from format: the tap number first unless tap is kNoTap, then numbers. Without
// either, format is a fixed text.
template <typename... Numbers>
void setValue(Readout& out, const char* format, int32_t tap, Numbers... numbers) {
    // A fixed text without a tap goes through setText's "%s", so a '%' in it is shown as is rather
    // than read as a conversion.
    if constexpr (sizeof...(Numbers) == 0) {
        if (tap == kNoTap) {
            setText(out, format);
            return;
        }
    }
    out.value = Readout::Line::Text;
    // The tap is passed ahead of the numbers, so it fills the format's first conversion.
    if (tap == kNoTap)
        formatText(out.valueText, sizeof out.valueText, format, numbers...);
    else
        formatText(out.valueText, sizeof out.valueText, format, tap, numbers...);
}

}  // namespace

void setText(Readout& out, const char* text) {
    out.value = Readout::Line::Text;
    // Passing text as the "%s" argument keeps it from being read as a format; an over-long text is
    // cut to the buffer.
    formatText(out.valueText, sizeof out.valueText, "%s", text ? text : "");
}

void setHintText(Readout& out, const char* hint) {
    out.hasHint = true;
    formatText(out.hint, sizeof out.hint, "%s", hint);
}

void setHint(Readout& out, const ReadoutRow& row, int32_t tap) {
    if (tap == kNoTap) {
        setHintText(out, row.hint);
        return;
    }
    out.hasHint = true;
    // The hint is itself a format here, e.g. "Tap %d ..." with tap 3 reads "Tap 3 ...".
    formatText(out.hint, sizeof out.hint, row.hint, tap);
}

void nothing(VEK417&, const ReadoutRow&, int32_t, float, const ReadoutState&, Readout&) {}

void fixedText(VEK417&, const ReadoutRow& row, int32_t tap, float, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap);
    setHint(out, row, tap);
}

void offWhenZero(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    // The test is exact: only 0 picks first, so 0.001 already shows second.
    setValue(out, v == 0.0f ? row.first : row.second, tap);
    setHint(out, row, tap);
}

void firstBelowHalf(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    // At exactly 0.5 this picks second while secondAboveHalf picks first; the two kinds differ
    // only there.
    setValue(out, v < 0.5f ? row.first : row.second, tap);
    setHint(out, row, tap);
}

void secondAboveHalf(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, v > 0.5f ? row.second : row.first, tap);
    setHint(out, row, tap);
}

void percentValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap, percent(v));
    setHint(out, row, tap);
}

void percentPair(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap, leftShare(v), rightShare(v));
    setHint(out, row, tap);
}

void gainValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    // kNoTap keeps the tap number out of the value format, which has no "%d", while the hint below
    // still gets it.
    setValue(out, row.first, kNoTap, gainDb(v));
    setHint(out, row, tap);
}

void depthValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap, depthPercent(v));
    setHint(out, row, tap);
}

void cutoffValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap, cutoffHz(v));
    setHint(out, row, tap);
}

void boostValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    setValue(out, row.first, tap, effect::boostDb(v));
    setHint(out, row, tap);
}

void choiceValue(VEK417&, const ReadoutRow& row, int32_t tap, float v, const ReadoutState&, Readout& out) {
    const char* name = choice(v, row.names, row.nameCount);
    // A value outside the list leaves an empty value line, and the hint is still set.
    if (name)
        setValue(out, name, tap);
    else
        setText(out, "");
    setHint(out, row, tap);
}

}  // namespace readout

}  // namespace tapestrine::editor
