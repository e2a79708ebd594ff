// VEK417Editor::valueChanged for the editor's commands: the tap pad, the zoom, note and tempo
// steppers, the edit-row selectors, MIDI learn, reset, load and save, the graph view, PANIC and
// the click areas that reset one per-tap group of all eight taps.
//
// A report counts as pressed when its value is not 0 (NaN included). The commands use the
// effect's plain setParameter (the host is not told), except the note and tempo steppers, whose
// changes the host records. The idle repeats a held stepper. The note and tempo steppers step from
// the latest value, the one the host reads back: two clicks before a block takes the first make two
// steps.
//
// GUI thread, inside valueChanged's GuiThreadScope, MIDI learn off. No lock; nothing here
// allocates (the MIDI load and save dialogs do).
#include <algorithm>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "editor/delay_view.h"
#include "editor/edit_rows.h"
#include "editor/editor_steps.h"
#include "editor/tap_groups.h"
#include "editor/vek417_editor.h"
#include "effect/dsp/tempo_state.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

constexpr int8_t kLastEditRow = VEK417Editor::kNoEditRow - 1;

bool pressed(float value) {
    return value != 0.0f;
}

// Zoom in (plus) or out one level. TIME mode has the levels 0-5; the note modes one beat up to the
// bars the buffer holds, and the whole buffer.
void stepZoom(VEK417Editor& e, bool plus) {
    VEK417& fx = *e.owner();
    const float zoom = fx.getParameterInternal(kZoomDelay);
    e.graph.zoomBars = truncToInt8(fx.getParameterInternal(kBarInTime));
    float next = 0.0f;
    if (fx.getParameterInternal(kTimeTempoSync) == 0.0f) {
        next = plus ? std::max(0.0f, zoom - 1.0f) : std::min(float(kLastTimeZoom), zoom + 1.0f);
    } else if (plus) {
        const float bufferBars = float(e.graph.zoomBars + kOneBeatZoom);
        next = std::max(float(kOneBeatZoom), zoom >= float(kWholeBufferZoom) ? bufferBars : zoom - 1.0f);
    } else {
        next = zoom + 1.0f;
        if (next >= float(e.graph.zoomBars + kOneBeatZoom) + 1.0f) next = float(kWholeBufferZoom);
    }
    fx.setParameter(kZoomDelay, next);
}

// Both buttons of a pair share one hold: the press steps once; a further press while held steps
// nothing and sends the latest value again; a release of either ends the hold and sets nothing, so a
// step that no block has taken yet stays.
template <typename Step>
void holdStepper(bool& held, bool& first, uint32_t& time, float value, VEK417& fx, int32_t index, Step&& step) {
    if (pressed(value) && !held) {
        held = true;
        first = true;
        step();
        time = VEK417Editor::getTicks();
    } else if (pressed(value)) {
        fx.setParameterAutomated(index, latestValue(fx, index));
    } else if (held) {
        held = false;
        first = false;
        time = 0;
    }
}

void stepNote(VEK417Editor& e, bool up, float value) {
    VEK417& fx = *e.owner();
    holdStepper(e.steppers.noteRepeatHeld, e.steppers.noteRepeatFirst, e.steppers.noteRepeatTime, value, fx,
                kCurrentNote, [&] { stepNoteFromLatest(fx, up); });
    placeDelays(e);
}

// False in SYNC mode, where the host's tempo rules: nothing happens and the common ending is
// skipped.
bool stepTempo(VEK417Editor& e, bool up, float value) {
    VEK417& fx = *e.owner();
    if (syncModeNow(fx)) return false;
    holdStepper(e.steppers.tempoRepeatHeld, e.steppers.tempoRepeatFirst, e.steppers.tempoRepeatTime, value, fx,
                kCurrentTempo, [&] { stepTempoFromLatest(fx, up, kTempoStep); });
    e.steppers.tempoPressTime = VEK417Editor::getTicks();
    placeDelays(e);
    return true;
}

void stepEditRow(VEK417Editor& e, bool right, float value) {
    if (pressed(value)) {
        if (right)
            e.rows.editRow = e.rows.editRow >= kLastEditRow ? 0 : int8_t(e.rows.editRow + 1);
        else
            e.rows.editRow = e.rows.editRow <= 0 ? kLastEditRow : int8_t(e.rows.editRow - 1);
    }
    e.refreshGraphBars();
}

void showGraphView(VEK417Editor& e, float value) {
    e.graph.graphViewValue = value;
    e.setGraphView(value);
    placeDelayBars(e);
}

// Every feedback path off, then the engine is reset at the next block.
void panic(VEK417Editor& e) {
    VEK417& fx = *e.owner();
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        fx.setParameter(kTapToFB0 + tap, 0.0f);
        fx.setParameter(kAmtTap0 + tap, 0.0f);
        fx.setParameter(kAmtPostTap0 + tap, 0.0f);
        fx.setParameter(kGainFB, 0.0f);
        fx.setParameter(kActiveFB, 0.0f);
    }
    fx.requestReset(true);
}

// What a click area sets each tap of its group to.
enum class ResetValue : uint8_t {
    Zero,
    FirstTapOn,   // tap 1 on, the others off
    KnobDefault,  // the tap's knob's default
    NextInList,   // the width knob's next list value
    DelayZero,    // 0, with the tap's fade restarted and its delay knob at 0
};

struct ResetArea {
    int32_t first;   // the group's parameter of tap 0
    int32_t second;  // a second group set in the same round (drive pre/post), or -1
    ResetValue value;
};

// Index = tag - kResetOnOffKick.
constexpr ResetArea kResetAreas[] = {
    {kOnOffTap0, -1, ResetValue::FirstTapOn},
    {kAmtTap0, -1, ResetValue::KnobDefault},
    {kAmtPostTap0, -1, ResetValue::Zero},
    {kGainTap0, -1, ResetValue::KnobDefault},
    {kWidthTap0, -1, ResetValue::NextInList},
    {kPanTap0, -1, ResetValue::KnobDefault},
    {kDelayTimeTap0, -1, ResetValue::DelayZero},
    {kActiveFilter0, -1, ResetValue::Zero},
    {kTypeFilter0, -1, ResetValue::Zero},
    {kCutFilter0, -1, ResetValue::KnobDefault},
    {kResoBandFilter0, -1, ResetValue::KnobDefault},
    {kGainFilter0, -1, ResetValue::KnobDefault},
    {kPhaseFilter0, -1, ResetValue::Zero},
    {kSourceFilter0, -1, ResetValue::KnobDefault},
    {kDepthFilter0, -1, ResetValue::KnobDefault},
    {kActiveDrv0, kPrePostDrv0, ResetValue::Zero},
    {kSaturationDrv0, -1, ResetValue::KnobDefault},
    {kActiveRev0, -1, ResetValue::Zero},
    {kDryWetRev0, -1, ResetValue::KnobDefault},
};
static_assert(sizeof kResetAreas / sizeof kResetAreas[0] == VEK417Editor::kResetKicks);

void redrawTap(VEK417Editor& e, int32_t first, int tap) {
    redrawIfDirty(tapControl(e, first, tap));
    const int8_t row = editRowOfGroup(first);
    if (row >= 0) redrawIfDirty(e.editRowBar(row, tap));
}

// A missing knob leaves its tap as it is: its default or list is not known.
void resetGroup(VEK417Editor& e, const ResetArea& area) {
    VEK417& fx = *e.owner();
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        const int32_t index = area.first + tap;
        CControl* knob = tapControl(e, area.first, tap);
        float value = 0.0f;
        switch (area.value) {
            case ResetValue::Zero:
            case ResetValue::DelayZero:
                break;
            case ResetValue::FirstTapOn:
                value = tap == 0 ? 1.0f : 0.0f;
                break;
            case ResetValue::KnobDefault:
                if (!knob) continue;
                value = knob->getDefaultValue();
                break;
            case ResetValue::NextInList:
                if (!e.taps.widthTapKnobs[tap]) continue;
                value = e.taps.widthTapKnobs[tap]->nextListValue();
                break;
        }
        fx.setParameter(index, value);
        if (area.second >= 0) fx.setParameter(area.second + tap, value);
        if (area.value == ResetValue::DelayZero) {
            fx.restartTapFade(index);
            if (CFocusHorizintalKnob* delayKnob = e.taps.delayTimeKnobs[tap]) {
                delayKnob->setValueFromHost(0.0f);
                delayKnob->bounceValue();
            }
        }
        redrawTap(e, area.first, tap);
        if (area.second >= 0) redrawTap(e, area.second, tap);
    }
}

}  // namespace

float nextNote(float note, bool up) {
    constexpr float kNoteStep = 1.0f / 16.0f;
    const float next = up ? note + kNoteStep : note - kNoteStep;
    if (up && next > 1.0f) return kNoteStep;
    if (!up && next < kNoteStep) return 1.0f;
    return next;
}

float latestValue(VEK417& effect, int32_t index) {
    return effect.getParameter(index);
}

bool syncModeNow(VEK417& effect) {
    return tapestrine::dsp::timeModeOf(latestValue(effect, kTimeTempoSync)) >= kSyncModeFrom;
}

void stepNoteFromLatest(VEK417& effect, bool up) {
    effect.setParameterAutomated(kCurrentNote, nextNote(latestValue(effect, kCurrentNote), up));
}

void stepTempoFromLatest(VEK417& effect, bool up, float step) {
    const float tempo = latestValue(effect, kCurrentTempo);
    effect.setParameterAutomated(kCurrentTempo, clampUnit(up ? tempo + step : tempo - step));
}

bool runCommand(VEK417Editor& e, CControl& control, int32_t tag, bool& commonEnding) {
    VEK417& fx = *e.owner();
    const float value = control.getValue();
    if (tag >= kResetOnOffKick && tag <= kResetRevKick) {
        resetGroup(e, kResetAreas[tag - kResetOnOffKick]);
        return true;
    }
    const bool learning = fx.getParameterInternal(kMIDILearnVEK417) != 0.0f;
    switch (tag) {
        case kTapPad:
            e.setParameter(kTapPad, value);
            return true;
        case kZoomDelayPlus:
        case kZoomDelayMinus:
            if (pressed(value)) stepZoom(e, tag == kZoomDelayPlus);
            return true;
        case kCurrentNoteDown:
        case kCurrentNoteUp:
            stepNote(e, tag == kCurrentNoteUp, value);
            return true;
        case kCurrentTempoUp:
        case kCurrentTempoDown:
            commonEnding = stepTempo(e, tag == kCurrentTempoUp, value);
            return true;
        case kLCD_Left:
        case kLCD_Right:
            stepEditRow(e, tag == kLCD_Right, value);
            return true;
        case kLCDSelectEdit:
            return true;
        case kMIDILearnVEK417:
            fx.setParameter(kMIDILearnVEK417, value);
            return true;
        case kMIDIResetVEK417:
            if (pressed(value) && !learning) fx.resetMidiMap();
            return true;
        case kMIDILoadVEK417:
            if (pressed(value) && !learning) e.loadMidiSettings();
            return true;
        case kMIDISaveVEK417:
            if (pressed(value) && !learning) e.saveMidiSettings();
            return true;
        case kGraphDelay:
            showGraphView(e, value);
            return true;
        case kPanic:
            if (pressed(value)) panic(e);
            return true;
        default:
            return false;
    }
}

}  // namespace tapestrine::editor
