// The readouts of the global parameters and the editor's own tags (see readout_texts.h); the
// per-tap ones are in readout_taps.cpp.
#include "editor/readout_texts.h"

#include <cmath>

#include "editor/digit_glyphs.h"
#include "editor/edit_rows.h"
#include "editor/readout_numbers.h"
#include "editor/readout_rows.h"
#include "effect/dsp/tempo.h"
#include "effect/dsp/tempo_lfo.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

using Line = Readout::Line;
using namespace readout;

// ---- Compose functions of the rows of one kind (the shared kinds are in readout_rows.cpp) ----

void timeMode(VEK417&, const ReadoutRow&, int32_t, float v, const ReadoutState&, Readout& out) {
    // Exact 0 is TIME, above 0.9 is SYNC, anything between is NOTE. The comparison is in double,
    // so 0.9f itself, a little under 0.9, still reads NOTE.
    if (v == 0.0f) {
        setText(out, "TIME:    TIME");
        setHintText(out, "Delay Setup Mode :      miliseconds");
    } else if (static_cast<double>(v) > 0.9) {
        setText(out, "TIME:    SYNC");
        setHintText(out, "Delay Setup Mode: Note + Tempo Sync");
    } else {
        setText(out, "TIME:    NOTE");
        setHintText(out, "Delay Setup Mode :             Note");
    }
}

// Tempo, its steppers and the tap pad: the tempo with its hundredths rounded up; the hint by pad mode.
void tempo(VEK417& effect, const ReadoutRow& row, int32_t, float, const ReadoutState&, Readout& out) {
    // The tempo comes from kCurrentTempo, not v, so the tempo knob, its steppers and the tap pad
    // all show the same number; dsp::tempoFromValue turns it into BPM.
    const float t = effect.getParameterInternal(kCurrentTempo);
    out.value = Line::Text;
    // The BPM is first rounded up to hundredths, then printed with one decimal, padded to five
    // places.
    formatText(out.valueText, sizeof out.valueText, "    %5.1f BPM",
               std::ceil(dsp::tempoFromValue(t) * 100.0f) / 100.0f);
    // The hint is chosen by the tap-pad mode, not this row's value: pad mode 0 gives the row's
    // first text, any other the second. For these rows first and second therefore hold hints, not
    // value texts.
    setHintText(out, effect.getParameterInternal(kTapTempoPad) == 0.0f ? row.first : row.second);
}

void quantizeNote(VEK417& effect, const ReadoutRow& row, int32_t, float, const ReadoutState&, Readout& out) {
    out.value = Line::Text;
    // Every note row, steppers included, shows kCurrentNote through quantizeBucket rather than its
    // own value.
    formatText(out.valueText, sizeof out.valueText, "NOTE:    %s",
               quantizeNoteText(quantizeBucket(effect.getParameterInternal(kCurrentNote))));
    setHintText(out, row.hint);
}

// Indexed by ReadoutState's zoomIndex, not by the tag's value; of the 19 entries, 0-5 and 18 read
// in milliseconds and 6-17 in beats or bars.
const char* const kZoomRanges[] = {
    "TIME:  100 ms", "TIME:  500 ms", "TIME: 1000 ms", "TIME: 2000 ms", "TIME: 4000 ms",
    "TIME: 8000 ms", "NOTE:  1 Beat", "NOTE:   1 Bar", "NOTE:  2 Bars", "NOTE:  3 Bars",
    "NOTE:  4 Bars", "NOTE:  5 Bars", "NOTE:  6 Bars", "NOTE:  7 Bars", "NOTE:  8 Bars",
    "NOTE:  9 Bars", "NOTE: 10 Bars", "NOTE: 11 Bars", "TIME: 8000 ms",
};

void zoomRange(VEK417&, const ReadoutRow& row, int32_t, float, const ReadoutState& state, Readout& out) {
    // The count comes from the array, so a negative zoomIndex or one from 19 up shows an empty
    // line.
    const int32_t count = sizeof kZoomRanges / sizeof kZoomRanges[0];
    setText(out, state.zoomIndex >= 0 && state.zoomIndex < count ? kZoomRanges[state.zoomIndex] : "");
    setHintText(out, row.hint);
}

// The list entry nearest to index, as the effect takes it.
int32_t nearestEntry(float scaled, int32_t count) {
    // e.g. 2.6 gives 3, -0.7 gives trunc(-0.2) = 0, and 9.0 with five entries is held at 4;
    // out-of-range values are clamped to the ends, unlike choice, which gives null.
    const int32_t k = saturatingTrunc(scaled + 0.5f);
    return k < 0 ? 0 : (k >= count ? count - 1 : k);
}

// NumMod and DenomMod: the synced LFO note while the LFO runs at the note-synced rate.
void lfoNote(VEK417& effect, const ReadoutRow&, int32_t, float, const ReadoutState&, Readout& out) {
    const float freqMod = effect.getParameterInternal(kFreqMod);
    // The note is shown only while kFreqMod exactly equals kFreqModProcess; any difference gives
    // "NOTE Disable".
    if (freqMod == effect.getParameterInternal(kFreqModProcess)) {
        const dsp::EngineState& engine = effect.getEngine();
        // Counts taken from the engine's own arrays keep nearestEntry's clamps matching their
        // lengths.
        constexpr int32_t kNumerators = sizeof engine.lfoNumerators / sizeof engine.lfoNumerators[0];
        constexpr int32_t kDenominators = sizeof engine.lfoDenominators / sizeof engine.lfoDenominators[0];
        // NumMod is scaled by 4 and DenomMod by 12 before the nearest entry is taken, e.g. NumMod
        // 0.5 gives 2.0 + 0.5, entry 2.
        const float numerator =
            engine.lfoNumerators[nearestEntry(effect.getParameterInternal(kNumMod) * 4.0f, kNumerators)];
        const float denominator =
            engine.lfoDenominators[nearestEntry(effect.getParameterInternal(kDenomMod) * 12.0f, kDenominators)];
        out.value = Line::Text;
        // The engine's entries are floats, truncated for the "%d" conversions.
        formatText(out.valueText, sizeof out.valueText, "Num:%d/Denom:%2d", saturatingTrunc(numerator),
                   saturatingTrunc(denominator));
    } else {
        setText(out, "NOTE Disable");
    }
    out.hasHint = true;
    // The hint shows the rate of kFreqMod in both branches, so it stays filled while the note is
    // disabled.
    formatText(out.hint, sizeof out.hint, "LFO Freq %5.2f Hz in Note Mode      ", dsp::lfoRateHzFor(freqMod));
}

void lfoRate(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    out.value = Line::Text;
    // Here the rate comes from v, the tag's own value.
    formatText(out.valueText, sizeof out.valueText, "LFO:  %5.2f Hz", dsp::lfoRateHzFor(v));
    setHintText(out, row.hint);
}

void lfoPhase(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    // For v in 0..1 this spans -90..+90, e.g. v = 0.75 gives +45.0; the plus or minus 100 limits
    // act only beyond that range, and the negated test sends NaN to -100.
    float degrees = (v - 0.5f) * 180.0f;
    if (!(degrees >= -100.0f)) degrees = -100.0f;
    if (degrees > 100.0f) degrees = 100.0f;
    out.value = Line::Text;
    // The value line's font draws '?' as a degree sign.
    formatText(out.valueText, sizeof out.valueText, "LFO:   %+5.1f ?", degrees);
    setHintText(out, row.hint);
}

void followerSource(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    // Rounds v x 9 to nearest: 0 is the master input, 1-8 the inputs of taps 1-8, 9 the master
    // output; e.g. v = 0.5 gives floor(5.0) = 5, "IN TAP 5". Any other k, from a value outside
    // 0..1, gives an empty line.
    const float scaled = std::floor(v * 9.0f + 0.5f);
    const int32_t k = saturatingTrunc(scaled);
    if (k == 0) {
        setText(out, "EF: MASTER IN");
    } else if (k >= 1 && k <= 8) {
        out.value = Line::Text;
        formatText(out.valueText, sizeof out.valueText, "EF:  IN TAP %d", k);
    } else {
        setText(out, k == 9 ? "EF:MASTER OUT" : "");
    }
    setHintText(out, row.hint);
}

void followerSpeed(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    // root runs from 0.032 to 1, and its square times 1000 gives the time: v = 0 shows 1.0 ms
    // (0.032 x 0.032 x 1000 = 1.024), v = 1 shows 1000.0 ms.
    const float root = 0.968f * v + 0.032f;
    out.value = Line::Text;
    formatText(out.valueText, sizeof out.valueText, "EF:  %6.1f ms", 1000.0f * root * root);
    setHintText(out, row.hint);
}

void feedbackMode(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    // This line uses the Cells kind rather than Text. Exact 0 picks the first text, 2 and above
    // the second, and anything between, such as 1, the third.
    out.value = Line::Cells;
    const char* cells =
        v == 0.0f ? "    T A P E S T R I N E" : (v >= 2.0f ? "          M U L T I F B" : "        M U L T I T A B");
    formatText(out.valueText, sizeof out.valueText, "%s", cells);
    setHintText(out, row.hint);
}

void feedbackTap(VEK417&, const ReadoutRow& row, int32_t, float v, const ReadoutState&, Readout& out) {
    // Exact 0 shows "-"; otherwise the tap is trunc(v x 8), e.g. 0.25 gives 2.
    out.value = Line::Cells;
    if (v == 0.0f)
        formatText(out.valueText, sizeof out.valueText, "T A P   -   t o   F B");
    else
        formatText(out.valueText, sizeof out.valueText, "T A P   %d   t o   F B", saturatingTrunc(v * 8.0f));
    setHintText(out, row.hint);
}

// The selected edit row's name, right-aligned in the 12 cells.
void editRowName(VEK417&, const ReadoutRow& row, int32_t, float, const ReadoutState& state, Readout& out) {
    // An edit row that editRowInfo does not know gives an empty line. "%12s" pads a short name on
    // the left to twelve cells; a longer one is cut only by the buffer.
    if (const EditRowInfo* info = editRowInfo(state.editRow)) {
        out.value = Line::Text;
        formatText(out.valueText, sizeof out.valueText, "%12s", info->name);
    } else {
        setText(out, "");
    }
    setHintText(out, row.hint);
}

const char* const kLfoWaves[] = {"LFO WAVE: SIN", "LFO WAVE: SQR", "LFO WAVE: TRI", "LFO WAVE: SAW", "LFO WAVE: RND"};
const char* const kFeedbackFilters[] = {"FB:     SVLPF", "FB:     SVBPF", "FB:     SVHPF",
                                        "FB:    BiQLPF", "FB:    BiQBPF", "FB:    BiQHPF"};
const char* const kMeterModes[] = {"METER:  INPUT", "METER: OUTPUT", "METER:COMPARE"};

// Expands to the last two fields, the array and its element count, so a row's nameCount matches
// its list.
#define TAPESTRINE_LIST(names) names, static_cast<int32_t>(sizeof names / sizeof names[0])

// Searched in order; the first row whose firstTag..lastTag holds the tag composes it. Rows with
// nothing keep the reset lines. A row with a null hint relies on its compose function to set or
// skip the hint line itself.
const ReadoutRow kRows[] = {
    {kOnOff, kOnOff, offWhenZero, "Plugin:   OFF", "Plugin:    ON", "VEK417 Power                        "},
    {kInputGain, kInputGain, gainValue, "IN:  %+6.1f dB", nullptr, "Master Input Gain                  "},
    {kOutputGain, kOutputGain, gainValue, "OUT: %+6.1f dB", nullptr, "Master Output Gain                 "},
    {kOutputMix, kOutputMix, percentPair, "MIX: %3d%%:%3d%%", nullptr, "Master Mix :        Dry         Wet"},
    {kTimeTempoSync, kTimeTempoSync, timeMode, nullptr, nullptr, nullptr},
    {kCurrentTempo, kCurrentTempo, tempo, "Current Tempo from Host Application", "Current Tempo                      ",
     nullptr},
    {kCurrentTempoUp, kCurrentTempoDown, tempo, "Current Tempo from Host Application",
     "Current Tempo                      ", nullptr},
    {kTapPad, kTapPad, tempo, "Tap Pad Mode: Set Taps Delay Time  ", "Tap Pad Mode: Set Tempo            ", nullptr},
    {kCurrentNote, kCurrentNote, quantizeNote, nullptr, nullptr, "Delay Time Quantize Type           "},
    {kCurrentNoteDown, kCurrentNoteUp, quantizeNote, nullptr, nullptr, "Delay Time Quantize Type           "},
    {kZoomDelay, kZoomDelay, zoomRange, nullptr, nullptr, "Delay Range                       "},
    {kZoomDelayPlus, kZoomDelayMinus, zoomRange, nullptr, nullptr, "Delay Range                       "},
    {kSyncMod, kSyncMod, nothing, nullptr, nullptr, nullptr},
    {kNumMod, kDenomMod, lfoNote, nullptr, nullptr, nullptr},
    {kFreqMod, kFreqMod, lfoRate, nullptr, nullptr, "LFO Frequency                      "},
    {kPhaseMod, kPhaseMod, lfoPhase, nullptr, nullptr, "LFO Phase                          "},
    {kSourceMod, kSourceMod, followerSource, nullptr, nullptr, "EF Signal Source                  "},
    {kSpeedMod, kSpeedMod, followerSpeed, nullptr, nullptr, "EF Attack/Release Time             "},
    {kSynchroMod, kSynchroMod, offWhenZero, "SYNC LFO: OFF", "SYNC LFO:  ON", "LFO Song Position Synchronization  "},
    {kWaveMod, kWaveMod, choiceValue, nullptr, nullptr, "LFO Waveform                       ",
     TAPESTRINE_LIST(kLfoWaves)},
    {kActiveMod, kActiveMod, offWhenZero, "LFO/EF:   OFF", "LFO/EF:    ON", "On/Off LFO & Envelope Follower Mod "},
    {kModeRev, kModeRev, firstBelowHalf, "MODE:     TAP", "MODE:     OUT", "Reverb Main Mode                   "},
    {kTypeRev, kTypeRev, firstBelowHalf, "TYPE:  SPRING", "TYPE:   PLATE", "Reverb Main Type                   "},
    {kDampRev, kDampRev, percentValue, "DAMP:  %5.1f %%", nullptr, "Reverb Main Damp                   "},
    {kAmtRev, kAmtRev, percentPair, "AMT: %3d%%:%3d%%", nullptr, "Reverb Main Amt :   Dry         Wet"},
    {kActiveRev, kActiveRev, secondAboveHalf, "REVERB:   OFF", "REVERB:    ON", "Reverb Main On/Off                 "},
    {kTapTempoPad, kTapTempoPad, offWhenZero, "PAD:      TAP", "PAD:    TEMPO", "Tap Pad Mode                       "},
    {kModeFB, kModeFB, feedbackMode, nullptr, nullptr, "Feedback Mode                      "},
    {kSelectFB, kSelectFB, feedbackTap, nullptr, nullptr, "Feedback Tap Select                "},
    {kGainFB, kGainFB, percentValue, "FB:   %6.2f %%", nullptr, "Feedback Gain                      "},
    {kPanRFB, kPanRFB, percentPair, "PanR:%3d%%:%3d%%", nullptr, "FB Right Pan :     Left       Right"},
    {kPanLFB, kPanLFB, percentPair, "PanL:%3d%%:%3d%%", nullptr, "FB Left Pan :      Left       Right"},
    {kLinkPanFB, kLinkPanFB, offWhenZero, "LINK PAN: OFF", "LINK PAN:  ON", "Feedback Pan Link                  "},
    {kTypeFilterFB, kTypeFilterFB, choiceValue, nullptr, nullptr, "Feedback Filter Type               ",
     TAPESTRINE_LIST(kFeedbackFilters)},
    {kCutFilterFB, kCutFilterFB, cutoffValue, "FB:  %5d Hz", nullptr, "Feedback Filter Frequency          "},
    {kResoBandFilterFB, kResoBandFilterFB, percentValue, "FB:   %6.2f %%", nullptr,
     "Feedback Filter Resonance          "},
    // The LFO's share first, the envelope follower's second.
    {kSourceFilterFB, kSourceFilterFB, percentPair, "FB:  %3d%%:%3d%%", nullptr, "Feedback Mod Source :LFO         EF"},
    {kDepthFilterFB, kDepthFilterFB, depthValue, "FB:   %+6.1f %%", nullptr, "Feedback Modulation Depth          "},
    {kActiveFilterFB, kActiveFilterFB, offWhenZero, "FB: FLT   OFF", "FB: FLT    ON",
     "Feedback Filter On/Off             "},
    {kSaturationDrvFB, kSaturationDrvFB, percentValue, "FB:   %6.2f %%", nullptr,
     "Feedback Saturation Drive          "},
    {kActiveDrvFB, kActiveDrvFB, offWhenZero, "FB: DRV   OFF", "FB: DRV    ON", "Feedback Saturation On/Off         "},
    {kActiveFB, kActiveFB, offWhenZero, "FB:       OFF", "FB:        ON", "Feedback On/Off                    "},
    {kVARiationRev, kVARiationRev, firstBelowHalf, "VAR:   LEGACY", "VAR:  REFINED",
     "Reverb Variation Style             "},
    {kNumParams, kNumParams, nothing, nullptr, nullptr, nullptr},
    {kEndMIDIparameters, kEndMIDIparameters, nothing, nullptr, nullptr, nullptr},
    {kMeterMode, kMeterMode, choiceValue, nullptr, nullptr, "Meter Mode                         ",
     TAPESTRINE_LIST(kMeterModes)},
    {kLCD_Left, kLCDSelectEdit, editRowName, nullptr, nullptr, "Select Edit Parameter              "},
    {kMIDILearnVEK417, kMIDILearnVEK417, fixedText, "MIDI LEARN", nullptr, "MIDI CC  easy learn                 "},
    {kMIDIResetVEK417, kMIDIResetVEK417, fixedText, "MIDI RESET", nullptr, "MIDI CC  setings reset             "},
    {kMIDILoadVEK417, kMIDILoadVEK417, fixedText, "MIDI LOAD", nullptr, "MIDI CC  setings load              "},
    {kMIDISaveVEK417, kMIDISaveVEK417, fixedText, "MIDI SAVE", nullptr, "MIDI CC  setings save              "},
    {kGraphDelay, kGraphDelay, fixedText, "GRAPH", nullptr, "Graph Mode Display Switch          "},
    {kPanic, kPanic, fixedText, "<<<PANIC>>>", nullptr, "Feedback overload PANIC !!!        "},
    {kResetOnOffKick, kResetRevKick, nothing, nullptr, nullptr, nullptr},
};

#undef TAPESTRINE_LIST

}  // namespace

void composeReadout(VEK417& effect, int32_t tag, const ReadoutState& state, Readout& out) {
    // Resetting first means every early return, every tag without a row and every nothing row
    // leaves a default-constructed Readout.
    out = Readout{};
    // Tags below 0 or from kAbout up get no readout at all.
    if (tag < 0 || tag >= kAbout) return;
    // Per-tap parameters and their aliases are tried first and never reach kRows.
    if (composeTapReadout(effect, tag, out)) return;
    for (const ReadoutRow& row : kRows) {
        if (tag < row.firstTag || tag > row.lastTag) continue;
        // v is the tag's own value from getParameterInternal, editor tags included; state passes
        // through for the zoom and edit-row kinds.
        row.compose(effect, row, kNoTap, effect.getParameterInternal(tag), state, out);
        return;
    }
}

}  // namespace tapestrine::editor
