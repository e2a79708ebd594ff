// VEK417Editor::valueChanged for the per-tap groups: the tap rows' knobs, switches and selectors,
// the delay-time knobs and their 1 ms steppers, the tap on/off switches with the right-click solo,
// the sends to feedback and the edit-row bars. An edit of a linked tap is carried over to the
// other linked taps (kLinkTap0..7), unless the mouse state keeps it to the edited tap
// (tap_groups.h). Linked taps are sent before the edited one.
//
// GUI thread, inside valueChanged's GuiThreadScope, MIDI learn off. No lock; nothing allocates.

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "editor/cdelay_time_volume.h"
#include "editor/edit_rows.h"
#include "editor/editor_steps.h"
#include "editor/tap_groups.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

constexpr int32_t kLeftShift = kLButton | kShift;

bool isLinked(VEK417& fx, int tap) {
    return fx.getParameterInternal(kLinkTap0 + tap) != 0.0f;
}

// Calls step(j) for every other linked tap, in rising order, when tap itself is linked.
template <typename Step>
void forLinkedTaps(VEK417& fx, int tap, Step&& step) {
    if (!isLinked(fx, tap)) return;
    for (int j = 0; j < VEK417Editor::kTaps; ++j)
        if (j != tap && isLinked(fx, j)) step(j);
}

// Redraws, tap by tap, the bar of the edit row (when there is one) and the group's control.
void redrawGroup(VEK417Editor& e, int32_t first, int8_t row) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        if (row >= 0) redrawIfDirty(e.editRowBar(row, tap));
        redrawIfDirty(tapControl(e, first, tap));
    }
}

// Shift held copies the value to the linked taps; otherwise they move by the same offset.
void editKnob(VEK417Editor& e, const TapGroup& group, int32_t tag, float value, int32_t buttons) {
    VEK417& fx = *e.owner();
    const float offset = value - fx.getParameterInternal(tag);
    const int8_t row = group.edit == TapEdit::Knob ? editRowOfGroup(group.first) : -1;
    if (row >= 0) e.rows.editRow = row;
    if (!linkIsOff(group, buttons)) {
        forLinkedTaps(fx, tag - group.first, [&](int j) {
            const int32_t index = group.first + j;
            fx.setParameterAutomated(
                index, buttons == kLeftShift ? value : clampUnit(fx.getParameterInternal(index) + offset));
        });
    }
    fx.setParameterAutomated(tag, value);
    if (row >= 0) {
        e.selectEditRow(e.rows.editRow, e.graph.graphViewValue);
        e.refreshGraphBars();
    }
    redrawGroup(e, group.first, row);
}

void editSwitch(VEK417Editor& e, const TapGroup& group, int32_t tag, float value, int32_t buttons) {
    VEK417& fx = *e.owner();
    fx.setParameterAutomated(tag, value);
    if (!linkIsOff(group, buttons))
        forLinkedTaps(fx, tag - group.first, [&](int j) { fx.setParameterAutomated(group.first + j, value); });
    redrawGroup(e, group.first, -1);
}

// The linked taps of a delay edit. In TIME mode (delays in milliseconds) they keep their ratio
// to the edited tap's delay, and a tap at 0 takes the new delay; in the note modes, or with shift
// held, they move by the same offset. send applies a linked tap's new delay.
template <typename Send>
void linkDelays(VEK417Editor& e, int tap, float oldDelay, float newDelay, int32_t buttons, bool readDisplay,
                Send&& send) {
    VEK417& fx = *e.owner();
    const float offset = newDelay - oldDelay;
    const float ratio = oldDelay == 0.0f ? 1.0f : newDelay / oldDelay;
    forLinkedTaps(fx, tap, [&](int j) {
        const int32_t index = kDelayTimeTap0 + j;
        const float base = fx.getParameterInternal(readDisplay ? kDelayDisplay0 + j : index);
        if (fx.getParameterInternal(kTimeTempoSync) == 0.0f && buttons != kLeftShift) {
            send(index, fx.getParameterInternal(index) == 0.0f ? newDelay : clampUnit(base * ratio));
        } else {
            send(index, clampUnit(base + offset));
        }
        showHostValue(e.taps.delayTimeKnobs[j],
                      fx.getParameterInternal(kDelayDisplay0 + j) * e.graph.delayDisplayScale);
    });
}

// The delay knob shows a zoomed position; the tap's delay is that position over the zoom. The
// knob then snaps to the effective delay (the effect quantises it in the note modes).
void editDelayKnob(VEK417Editor& e, int32_t tag, float value, int32_t buttons) {
    VEK417& fx = *e.owner();
    const int tap = tag - kDelayTimeTap0;
    fx.restartTapFade(tag);
    const float oldDelay = fx.getParameterInternal(kDelayDisplay0 + tap);
    const float delay = clampUnit(value / e.graph.delayDisplayScale);
    fx.setParameter(tag, delay);
    const float newDelay = fx.getParameterInternal(kDelayDisplay0 + tap);
    showHostValue(e.taps.delayTimeKnobs[tap], newDelay * e.graph.delayDisplayScale);
    if ((buttons & kAlt) == 0) {
        linkDelays(e, tap, oldDelay, newDelay, buttons, true, [&fx](int32_t index, float linked) {
            fx.setParameterAutomated(index, linked);
            fx.restartTapFade(index);
        });
    }
    fx.setParameterAutomated(tag, delay);
}

// The 1 ms steppers (one note unit in the note modes): the step on the press; the idle repeats it
// while the stepper is held.
void editDelayStepper(VEK417Editor& e, int32_t tag, float value, int32_t buttons) {
    VEK417& fx = *e.owner();
    const bool up = tag >= kDelayTimeTap0Up;
    const int tap = tag - (up ? kDelayTimeTap0Up : kDelayTimeTap0Down);
    if (value != 0.0f && !e.steppers.tapRepeatHeld) {
        e.steppers.tapRepeatHeld = true;
        e.steppers.tapRepeatFirst = true;
        const float oldDelay = fx.getParameterInternal(kDelayTimeTap0 + tap);
        fx.setParameter(tag, 1.0f);
        followDelayStep(e, tap, oldDelay, buttons);
        e.steppers.tapRepeatTime = VEK417Editor::getTicks();
        e.steppers.tapRepeatIndex = static_cast<uint16_t>(tap);
        e.steppers.tapRepeatUp = up;
    } else {
        e.steppers.tapRepeatHeld = false;
        e.steppers.tapRepeatFirst = false;
        e.steppers.tapRepeatTime = 0;
        e.steppers.tapRepeatIndex = 0;
    }
    // The step commands have no echo that would move the graph bars.
    placeDelayBars(e);
}

// A right click on a tap that is on solos it, or ends the solo in force and restores every tap.
// The host does not hear of the solo. Any other click ends a solo without restoring anything.
void editTapOn(VEK417Editor& e, int32_t tag, float value, int32_t buttons) {
    VEK417& fx = *e.owner();
    const int tap = tag - kOnOffTap0;
    if (buttons != kRButton) {
        e.taps.tapSoloActive = false;
        fx.setParameterAutomated(tag, value);
        e.refreshGraphBars();
        for (int k = 0; k < VEK417Editor::kTaps; ++k) {
            redrawIfDirty(e.taps.tapOnButtons[k]);
            redrawIfDirty(e.rows.tapOnLeds[k]);
        }
        return;
    }
    if (fx.getParameterInternal(tag) != 0.0f) {
        if (e.taps.tapSoloActive) {
            e.taps.tapSoloActive = false;
            for (int j = 0; j < VEK417Editor::kTaps; ++j) fx.setParameter(kOnOffTap0 + j, e.taps.savedTapOnValues[j]);
        } else {
            e.taps.tapSoloActive = true;
            for (int j = 0; j < VEK417Editor::kTaps; ++j) {
                e.taps.savedTapOnValues[j] = fx.getParameterInternal(kOnOffTap0 + j);
                if (j != tap) fx.setParameter(kOnOffTap0 + j, 0.0f);
            }
        }
    }
    // The click toggled the switch itself; it shows the tap's state again.
    showHostValue(e.taps.tapOnButtons[tap], fx.getParameterInternal(tag));
    showHostValue(e.rows.tapOnLeds[tap], fx.getParameterInternal(tag));
}

// An edit row's bar edits its parameter alone (no link) and selects its row.
void editRowAlias(VEK417Editor& e, int32_t parent, int8_t row, float value) {
    e.owner()->setParameterAutomated(parent, value);
    e.rows.editRow = row;
    e.selectEditRow(row, e.graph.graphViewValue);
    e.refreshGraphBars();
    // The modulation source knobs are not drawn at once.
    const int32_t first = editRowInfo(row)->firstParameter;
    if (first == kSourceFilter0) return;
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) redrawIfDirty(tapControl(e, first, tap));
}

}  // namespace

void followDelayStep(VEK417Editor& e, int tap, float oldDelay, int32_t buttons) {
    VEK417& fx = *e.owner();
    const float newDelay = fx.getParameterInternal(kDelayTimeTap0 + tap);
    showHostValue(e.taps.delayTimeKnobs[tap], newDelay * e.graph.delayDisplayScale);
    if (buttons == kLButton + kAlt) return;
    linkDelays(e, tap, oldDelay, newDelay, buttons, false,
               [&fx](int32_t index, float linked) { fx.setParameter(index, linked); });
}

bool editTapGroup(VEK417Editor& e, int32_t tag, float value, int32_t buttons) {
    int32_t parent = 0;
    int8_t row = 0;
    if (aliasParent(tag, parent, row)) {
        editRowAlias(e, parent, row, value);
        return true;
    }
    if (tag >= kDelayTimeTap0Down && tag <= kDelayTimeTap7Up) {
        editDelayStepper(e, tag, value, buttons);
        return true;
    }
    const TapGroup* group = tapGroupOf(tag);
    if (!group) return false;
    switch (group->edit) {
        case TapEdit::Knob:
        case TapEdit::KnobWithoutRow:
            editKnob(e, *group, tag, value, buttons);
            return true;
        case TapEdit::Switch:
            editSwitch(e, *group, tag, value, buttons);
            return true;
        case TapEdit::DelayKnob:
            editDelayKnob(e, tag, value, buttons);
            return true;
        case TapEdit::TapOn:
            editTapOn(e, tag, value, buttons);
            return true;
        case TapEdit::Send:
            e.owner()->setParameterAutomated(tag, value);
            e.refreshGraphBars();
            return true;
        case TapEdit::Plain:
            break;  // the tap links: a global control
    }
    return false;
}

}  // namespace tapestrine::editor
