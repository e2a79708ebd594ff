// The readouts of the per-tap parameters (see readout_texts.h and readout_rows.h). A graph-bar
// alias or a delay stepper shows exactly the parameter it stands for; n, the tap number 1-8 in every
// "%d" of a row's texts, is that parameter's tap.
#include <cmath>

#include "editor/digit_glyphs.h"
#include "editor/readout_numbers.h"
#include "editor/readout_rows.h"
#include "effect/control_tags.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

using Line = Readout::Line;
using namespace readout;

// Delay time: whole milliseconds in TIME mode, else note units and the quantize note.
void delayTime(VEK417& effect, const ReadoutRow&, int32_t n, float, const ReadoutState&, Readout& out) {
    // The row's texts are null for this kind, so both lines are written here and hasHint is set by
    // hand.
    out.value = Line::Text;
    out.hasHint = true;
    // Only an exact 0 TimeMode counts as TIME mode; NOTE and SYNC both show note units.
    if (effect.getParameterInternal(kTimeTempoSync) == 0.0f) {
        // n is 1-based and the parameters 0-based, so tap n reads index base + n - 1; the
        // processed milliseconds are truncated, e.g. 249.9 shows " 249".
        const float ms = effect.getParameterInternal(kDelayTimeTap0Proces_ms + n - 1);
        formatText(out.valueText, sizeof out.valueText, "DEL%d: %4d ms", n, saturatingTrunc(ms));
        formatText(out.hint, sizeof out.hint, "Tap %d Delay Time:                ms", n);
    } else {
        const float units = effect.getParameterInternal(kDelayTimeTap0Proces_note + n - 1);
        // The note text follows kCurrentNote, shared by every tap, not the tap's own value.
        const char* note = quantizeNoteText(quantizeBucket(effect.getParameterInternal(kCurrentNote)));
        formatText(out.valueText, sizeof out.valueText, "DEL%d:%4d:%s", n, saturatingTrunc(units), note);
        formatText(out.hint, sizeof out.hint, "Tap %d Delay Time: Value        Note", n);
    }
}

// The side gain in percent snapped to its landmarks: mono, plain stereo either way, the two ends.
float snappedSide(float s) {
    // Each landmark has a window of plus or minus 0.5, e.g. 99.7 snaps to 100 and reads +STEREO
    // while 150.3 stays as it is; anything past 199.5 either way is held at 200.
    if (s > -0.5f && s < 0.5f) return 0.0f;
    if (s > 99.5f && s < 100.5f) return 100.0f;
    if (s > -100.5f && s < -99.5f) return -100.0f;
    if (s < -199.5f) return -200.0f;
    if (s > 199.5f) return 200.0f;
    return s;
}

void width(VEK417& effect, const ReadoutRow& row, int32_t n, float, const ReadoutState&, Readout& out) {
    // The line comes from the tap's side parameter read from the effect, not from v, scaled to
    // percent before snapping.
    const float s = snappedSide(effect.getParameterInternal(kSideTap0 + n - 1) * 100.0f);
    out.value = Line::Text;
    if (s == 0.0f)
        formatText(out.valueText, sizeof out.valueText, "TAP%d:    MONO", n);
    else if (s == -100.0f)
        formatText(out.valueText, sizeof out.valueText, "TAP%d: -STEREO", n);
    else if (s == 100.0f)
        formatText(out.valueText, sizeof out.valueText, "TAP%d: +STEREO", n);
    else
        formatText(out.valueText, sizeof out.valueText, "TAP%d: %+6.1f %%", n, s);
    setHint(out, row, n);
}

// Balance: the quieter side's share of 100, in 201 steps across the knob.
void balance(VEK417&, const ReadoutRow& row, int32_t n, float v, const ReadoutState&, Readout& out) {
    // steps = floor(201 v). Up to half, the left stays 100 and the right is steps: v = 0.25 gives
    // 50, "100%: 50%". Above half, the right stays 100 and the left is 201 - steps: v = 0.75 gives
    // 150 and left 51, v = 1 gives left 0. At v = 0.5 both read 100.
    const float steps = std::floor(201.0f * v);
    const int32_t left = v <= 0.5f ? 100 : saturatingTrunc(201.0f - steps);
    const int32_t right = v <= 0.5f ? saturatingTrunc(steps) : 100;
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, "TAP%d:%3d%%:%3d%%", n, left, right);
    setHint(out, row, n);
}

// Each entry still holds "%d", which choiceValue fills with the tap number through setValue; v
// picks entry (int)(v x 7 + 0.5).
const char* const kFilterTypes[] = {"TAP%d:     LPF", "TAP%d:     BPF", "TAP%d:     HPF", "TAP%d:    PEAK",
                                    "TAP%d:    LSHB", "TAP%d:    LSHC", "TAP%d:    HSHB", "TAP%d:    HSHC"};

// Each row spans the eight consecutive indices of one family, tap 0 first, and the first row whose
// span holds the parameter is used. Rows with a null first text (delayTime, width, balance) write
// their value line themselves; the gain row's value format has no "%d".
const ReadoutRow kTapRows[] = {
    {kDelayTimeTap0, kDelayTimeTap7, delayTime, nullptr, nullptr, nullptr},
    {kAmtTap0, kAmtTap7, percentValue, "TAP%d: %6.2f %%", nullptr, "Tap %d Amount Feedback              "},
    {kAmtPostTap0, kAmtPostTap7, offWhenZero, "TAP%d:     PRE", "TAP%d:    POST",
     "Tap %d Pre/Post Tap Feedback        "},
    {kGainTap0, kGainTap7, gainValue, "OUT: %+6.1f dB", nullptr, "Tap %d Input Gain                   "},
    {kWidthTap0, kWidthTap7, width, nullptr, nullptr, "Tap %d Stereo Width                 "},
    {kPanTap0, kPanTap7, balance, nullptr, nullptr, "Tap %d Balance :    Left       Right"},
    {kTypeFilter0, kTypeFilter7, choiceValue, nullptr, nullptr, "Tap %d Filter Type                  ", kFilterTypes,
     static_cast<int32_t>(sizeof kFilterTypes / sizeof kFilterTypes[0])},
    {kCutFilter0, kCutFilter7, cutoffValue, "TAP%d:%5d Hz", nullptr, "Tap %d Filter Frequency             "},
    {kResoBandFilter0, kResoBandFilter7, percentValue, "TAP%d: %6.2f %%", nullptr,
     "Tap %d Filter Resonance             "},
    {kGainFilter0, kGainFilter7, boostValue, "TAP%d: %+5.1f dB", nullptr, "Tap %d Filter Gain                 "},
    // The LFO's share first.
    {kSourceFilter0, kSourceFilter7, percentPair, "TAP%d:%3d%%:%3d%%", nullptr, "Tap %d Mod Source :  LFO          EF"},
    {kDepthFilter0, kDepthFilter7, depthValue, "TAP%d: %+6.1f %%", nullptr, "Tap %d Modulation Depth             "},
    {kPhaseFilter0, kPhaseFilter7, offWhenZero, "PHASE%d:   POS", "PHASE%d:   NEG",
     "Tap %d LFO Phase                    "},
    {kActiveFilter0, kActiveFilter7, offWhenZero, "TAP%d: FLT OFF", "TAP%d: FLT  ON",
     "Tap %d Filter On/Off                "},
    {kPrePostDrv0, kPrePostDrv7, offWhenZero, "POST FILTER%d", " PRE FILTER%d", "Tap %d Saturation Insert            "},
    {kSaturationDrv0, kSaturationDrv7, percentValue, "TAP%d: %6.2f %%", nullptr,
     "Tap %d Saturation Drive             "},
    {kActiveDrv0, kActiveDrv7, offWhenZero, "TAP%d: DRV OFF", "TAP%d: DRV  ON", "Tap %d Saturation On/Off            "},
    {kDryWetRev0, kDryWetRev7, percentPair, "TAP%d:%3d%%:%3d%%", nullptr, "Tap %d Reverb Mix :  Dry         Wet"},
    {kActiveRev0, kActiveRev7, offWhenZero, "TAP%d: REV OFF", "TAP%d: REV  ON", "Tap %d Reverb On/Off                "},
    {kOnOffTap0, kOnOffTap7, offWhenZero, "TAP%d:     OFF", "TAP%d:      ON", "Tap %d On/Off                       "},
    {kLinkTap0, kLinkTap7, offWhenZero, "LINK %d:   OFF", "LINK %d:    ON", "Tap %d Parameter Link               "},
    {kTapToFB0, kTapToFB7, offWhenZero, "TAP%d:->FB: OFF", "TAP%d:->FB:  ON", "Send Tap %d to Feedback             "},
};

// Tags that stand for a tap parameter: the graph-bar aliases and the delay steppers.
bool isTapAlias(int32_t tag) {
    // The first range holds the graph-bar aliases and the second the delay steppers' down and up
    // tags; both are resolved through parameterForTag before the search.
    return (tag >= kGainTap0Display && tag <= kDryWetRev7Display) ||
           (tag >= kDelayTimeTap0Down && tag <= kDelayTimeTap7Up);
}

}  // namespace

bool composeTapReadout(VEK417& effect, int32_t tag, Readout& out) {
    // Any other tag is taken as a parameter index as it is, so a global tag finds no row here and
    // falls through.
    const int32_t parameter = isTapAlias(tag) ? effect::parameterForTag(tag) : tag;
    for (const ReadoutRow& row : kTapRows) {
        if (parameter < row.firstTag || parameter > row.lastTag) continue;
        // e.g. kAmtTap0 + 2 gives n = 3, the "TAP3" of the texts.
        const int32_t n = parameter - row.firstTag + 1;
        // The value is the parameter's, not the alias tag's, and the state is a default one since
        // no per-tap kind reads it.
        row.compose(effect, row, n, effect.getParameterInternal(parameter), ReadoutState{}, out);
        return true;
    }
    // false sends composeReadout on to the global rows.
    return false;
}

}  // namespace tapestrine::editor
