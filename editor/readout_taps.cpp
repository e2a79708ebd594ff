// The readouts of the per-tap parameters (see readout_texts.h). A graph-bar alias or a delay
// stepper shows exactly the parameter it stands for; n, the tap number 1-8 in every "%d" of a
// group's texts, is that parameter's tap.
#include <cmath>

#include "editor/digit_glyphs.h"
#include "editor/readout_numbers.h"
#include "editor/readout_texts.h"
#include "effect/midi_learn_tags.h"
#include "effect/parameter_application_curves.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

using Line = Readout::Line;
constexpr int32_t kTaps = 8;

struct TapGroup;
using ComposeTap = void (*)(VEK417& effect, const TapGroup& group, int32_t n, float v, Readout& out);

// Eight consecutive parameters, one per tap, sharing their texts. `first` and `second` are value
// formats or texts (by the compose function); `hint` holds the tap number's "%d".
struct TapGroup {
    int32_t firstTag;
    ComposeTap compose;
    const char* first;
    const char* second;
    const char* hint;
    const char* const* names = nullptr;
    int32_t nameCount = 0;
};

void tapHint(const TapGroup& group, int32_t n, Readout& out) {
    out.hasHint = true;
    formatText(out.hint, sizeof out.hint, group.hint, n);
}

// Delay time: whole milliseconds in TIME mode, else note units and the quantize note.
void delayTime(VEK417& effect, const TapGroup&, int32_t n, float, Readout& out) {
    out.value = Line::Text;
    out.hasHint = true;
    if (effect.getParameterInternal(kTimeTempoSync) == 0.0f) {
        const float ms = effect.getParameterInternal(kDelayTimeTap0Proces_ms + n - 1);
        formatText(out.valueText, sizeof out.valueText, "DEL%d: %4d ms", n, saturatingTrunc(ms));
        formatText(out.hint, sizeof out.hint, "Tap %d Delay Time:                ms", n);
    } else {
        const float units = effect.getParameterInternal(kDelayTimeTap0Proces_note + n - 1);
        const char* note = quantizeNoteText(quantizeBucket(effect.getParameterInternal(kCurrentNote)));
        formatText(out.valueText, sizeof out.valueText, "DEL%d:%4d:%s", n, saturatingTrunc(units), note);
        formatText(out.hint, sizeof out.hint, "Tap %d Delay Time: Value        Note", n);
    }
}

void offWhenZero(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, v == 0.0f ? group.first : group.second, n);
    tapHint(group, n, out);
}

void percentValue(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, n, readout::percent(v));
    tapHint(group, n, out);
}

void percentPair(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, n, readout::leftShare(v), readout::rightShare(v));
    tapHint(group, n, out);
}

// The tap's gain in the master output's format, without the tap number.
void gainValue(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, readout::gainDb(v));
    tapHint(group, n, out);
}

void depthValue(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, n, readout::depthPercent(v));
    tapHint(group, n, out);
}

void cutoffValue(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, n, readout::cutoffHz(v));
    tapHint(group, n, out);
}

void filterGain(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, group.first, n, effect::boostDb(v));
    tapHint(group, n, out);
}

void choiceValue(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    out.value = Line::Text;
    const char* name = readout::choice(v, group.names, group.nameCount);
    if (name)
        formatText(out.valueText, sizeof out.valueText, name, n);
    else
        out.valueText[0] = '\0';
    tapHint(group, n, out);
}

// The side gain in percent snapped to its landmarks: mono, plain stereo either way, the two ends.
float snappedSide(float s) {
    if (s > -0.5f && s < 0.5f) return 0.0f;
    if (s > 99.5f && s < 100.5f) return 100.0f;
    if (s > -100.5f && s < -99.5f) return -100.0f;
    if (s < -199.5f) return -200.0f;
    if (s > 199.5f) return 200.0f;
    return s;
}

void width(VEK417& effect, const TapGroup& group, int32_t n, float, Readout& out) {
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
    tapHint(group, n, out);
}

// Balance: the quieter side's share of 100, in 201 steps across the knob.
void balance(VEK417&, const TapGroup& group, int32_t n, float v, Readout& out) {
    const float steps = std::floor(201.0f * v);
    const int32_t left = v <= 0.5f ? 100 : saturatingTrunc(201.0f - steps);
    const int32_t right = v <= 0.5f ? saturatingTrunc(steps) : 100;
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, "TAP%d:%3d%%:%3d%%", n, left, right);
    tapHint(group, n, out);
}

const char* const kFilterTypes[] = {"TAP%d:     LPF", "TAP%d:     BPF", "TAP%d:     HPF", "TAP%d:    PEAK",
                                    "TAP%d:    LSHB", "TAP%d:    LSHC", "TAP%d:    HSHB", "TAP%d:    HSHC"};

const TapGroup kTapGroups[] = {
    {kDelayTimeTap0, delayTime, nullptr, nullptr, nullptr},
    {kAmtTap0, percentValue, "TAP%d: %6.2f %%", nullptr, "Tap %d Amount Feedback              "},
    {kAmtPostTap0, offWhenZero, "TAP%d:     PRE", "TAP%d:    POST", "Tap %d Pre/Post Tap Feedback        "},
    {kGainTap0, gainValue, "OUT: %+6.1f dB", nullptr, "Tap %d Input Gain                   "},
    {kWidthTap0, width, nullptr, nullptr, "Tap %d Stereo Width                 "},
    {kPanTap0, balance, nullptr, nullptr, "Tap %d Balance :    Left       Right"},
    {kTypeFilter0, choiceValue, nullptr, nullptr, "Tap %d Filter Type                  ", kFilterTypes,
     static_cast<int32_t>(sizeof kFilterTypes / sizeof kFilterTypes[0])},
    {kCutFilter0, cutoffValue, "TAP%d:%5d Hz", nullptr, "Tap %d Filter Frequency             "},
    {kResoBandFilter0, percentValue, "TAP%d: %6.2f %%", nullptr, "Tap %d Filter Resonance             "},
    {kGainFilter0, filterGain, "TAP%d: %+5.1f dB", nullptr, "Tap %d Filter Gain                 "},
    // The LFO's share first.
    {kSourceFilter0, percentPair, "TAP%d:%3d%%:%3d%%", nullptr, "Tap %d Mod Source :  LFO          EF"},
    {kDepthFilter0, depthValue, "TAP%d: %+6.1f %%", nullptr, "Tap %d Modulation Depth             "},
    {kPhaseFilter0, offWhenZero, "PHASE%d:   POS", "PHASE%d:   NEG", "Tap %d LFO Phase                    "},
    {kActiveFilter0, offWhenZero, "TAP%d: FLT OFF", "TAP%d: FLT  ON", "Tap %d Filter On/Off                "},
    {kPrePostDrv0, offWhenZero, "POST FILTER%d", " PRE FILTER%d", "Tap %d Saturation Insert            "},
    {kSaturationDrv0, percentValue, "TAP%d: %6.2f %%", nullptr, "Tap %d Saturation Drive             "},
    {kActiveDrv0, offWhenZero, "TAP%d: DRV OFF", "TAP%d: DRV  ON", "Tap %d Saturation On/Off            "},
    {kDryWetRev0, percentPair, "TAP%d:%3d%%:%3d%%", nullptr, "Tap %d Reverb Mix :  Dry         Wet"},
    {kActiveRev0, offWhenZero, "TAP%d: REV OFF", "TAP%d: REV  ON", "Tap %d Reverb On/Off                "},
    {kOnOffTap0, offWhenZero, "TAP%d:     OFF", "TAP%d:      ON", "Tap %d On/Off                       "},
    {kLinkTap0, offWhenZero, "LINK %d:   OFF", "LINK %d:    ON", "Tap %d Parameter Link               "},
    {kTapToFB0, offWhenZero, "TAP%d:->FB: OFF", "TAP%d:->FB:  ON", "Send Tap %d to Feedback             "},
};

// Tags that stand for a tap parameter: the graph-bar aliases and the delay steppers.
bool isTapAlias(int32_t tag) {
    return (tag >= kGainTap0Display && tag <= kDryWetRev7Display) ||
           (tag >= kDelayTimeTap0Down && tag <= kDelayTimeTap7Up);
}

}  // namespace

bool composeTapReadout(VEK417& effect, int32_t tag, Readout& out) {
    const int32_t parameter = isTapAlias(tag) ? effect::parameterForTag(tag) : tag;
    for (const TapGroup& group : kTapGroups) {
        if (parameter < group.firstTag || parameter >= group.firstTag + kTaps) continue;
        const int32_t n = parameter - group.firstTag + 1;
        group.compose(effect, group, n, effect.getParameterInternal(parameter), out);
        return true;
    }
    return false;
}

}  // namespace tapestrine::editor
