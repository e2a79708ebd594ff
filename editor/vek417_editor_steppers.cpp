// Auto-repeat of the held steppers (see stepper_repeat.h).
#include "controls/cnew_buttons.h"
#include "editor/editor_steps.h"
#include "editor/stepper_repeat.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::editor {

namespace {

constexpr uint32_t kNoteFirstWaitMs = 1500;
constexpr uint32_t kNoteIntervalMs = 200;

constexpr float kTempoFastStep = 0.00125f;  // 0.4 BPM
constexpr uint32_t kTempoFirstWaitMs = 500;
constexpr uint32_t kTempoIntervalMs = 50;
constexpr uint32_t kTempoRushIntervalMs = 1;
constexpr uint32_t kTempoRushAfterMs = 2000;  // held this long: a step in every pass
constexpr uint32_t kTempoFastAfterMs = 4000;  // held this long: the larger step

constexpr uint32_t kTapFirstWaitMs = 1000;
constexpr uint32_t kTapIntervalMs = 50;
constexpr int kTapStepsPerTimeRepeat = 10;  // repeats after the first, in the TIME mode

// Whether a held stepper repeats in this pass: after more than firstWait ms for its first repeat
// (which clears `first`), then after more than interval ms.
bool repeatDue(bool& first, uint32_t stepTime, uint32_t now, uint32_t firstWait, uint32_t interval) {
    if (first) {
        if (now - stepTime <= firstWait) return false;
        first = false;
        return true;
    }
    return now - stepTime > interval;
}

bool pressed(const CQuickKickButton* button) {
    return button && button->getValue() != 0.0f;
}

// The note walks through its sixteen positions and wraps at both ends.
void repeatNote(VEK417Editor& ed, VEK417& vek, uint32_t now, bool up) {
    if (!pressed(up ? ed.time.noteUpButton : ed.time.noteDownButton) || !ed.steppers.noteRepeatHeld) return;
    if (repeatDue(ed.steppers.noteRepeatFirst, ed.steppers.noteRepeatTime, now, kNoteFirstWaitMs, kNoteIntervalMs)) {
        stepNoteFromLatest(vek, up);
        ed.steppers.noteRepeatTime = now;
        ed.showParameter(up ? kCurrentNoteUp : kCurrentNoteDown);
    }
    placeDelays(ed);
}

// The tempo repeats every pass once held for 2 s, and in larger steps once held for 4 s.
void repeatTempo(VEK417Editor& ed, VEK417& vek, uint32_t now, bool up) {
    if (!pressed(up ? ed.time.tempoUpButton : ed.time.tempoDownButton) || !ed.steppers.tempoRepeatHeld) return;
    const uint32_t held = now - ed.steppers.tempoPressTime;
    const bool firstRepeat = ed.steppers.tempoRepeatFirst;
    const uint32_t interval = held > kTempoRushAfterMs ? kTempoRushIntervalMs : kTempoIntervalMs;
    if (repeatDue(ed.steppers.tempoRepeatFirst, ed.steppers.tempoRepeatTime, now, kTempoFirstWaitMs, interval)) {
        stepTempoFromLatest(vek, up, !firstRepeat && held > kTempoFastAfterMs ? kTempoFastStep : kTempoStep);
        ed.steppers.tempoRepeatTime = now;
        ed.showParameter(up ? kCurrentTempoUp : kCurrentTempoDown);
    }
    placeDelays(ed);
}

void repeatTapDelay(VEK417Editor& ed, VEK417& vek, int32_t buttons, uint32_t now) {
    if (!ed.steppers.tapRepeatHeld || ed.steppers.tapRepeatIndex >= VEK417Editor::kTaps) return;
    const int n = ed.steppers.tapRepeatIndex;
    const int32_t stepper = (ed.steppers.tapRepeatUp ? kDelayTimeTap0Up : kDelayTimeTap0Down) + n;
    // The tap fades in again from silence in every pass while its stepper is held.
    vek.restartTapFade(kDelayTimeTap0 + n);
    const bool firstRepeat = ed.steppers.tapRepeatFirst;
    if (repeatDue(ed.steppers.tapRepeatFirst, ed.steppers.tapRepeatTime, now, kTapFirstWaitMs, kTapIntervalMs)) {
        const float old = vek.getParameterInternal(kDelayTimeTap0 + n);
        const bool manySteps = !firstRepeat && vek.getParameterInternal(kTimeTempoSync) == 0.0f;
        for (int step = 0; step < (manySteps ? kTapStepsPerTimeRepeat : 1); ++step) vek.setParameter(stepper, 1.0f);
        followDelayStep(ed, n, old, buttons);
        ed.steppers.tapRepeatTime = now;
        ed.showParameter(stepper);
    }
    placeDelayBars(ed);
}

}  // namespace

void repeatHeldSteppers(VEK417Editor& editor, VEK417& effect, int32_t buttons, uint32_t now) {
    repeatNote(editor, effect, now, true);
    repeatNote(editor, effect, now, false);
    repeatTempo(editor, effect, now, true);
    repeatTempo(editor, effect, now, false);
    repeatTapDelay(editor, effect, buttons, now);
}

}  // namespace tapestrine::editor
