// Auto-repeat of the held steppers (see stepper_repeat.h).
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "editor/cdelay_time_volume.h"
#include "editor/stepper_repeat.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::editor {

namespace {

constexpr float kNoteStep = 1.0f / 16.0f;
constexpr uint32_t kNoteFirstWaitMs = 1500;
constexpr uint32_t kNoteIntervalMs = 200;

constexpr float kTempoStep = 0.0003125f;    // 0.1 BPM
constexpr float kTempoFastStep = 0.00125f;  // 0.4 BPM
constexpr uint32_t kTempoFirstWaitMs = 500;
constexpr uint32_t kTempoIntervalMs = 50;
constexpr uint32_t kTempoRushIntervalMs = 1;
constexpr uint32_t kTempoRushAfterMs = 2000;  // held this long: a step in every pass
constexpr uint32_t kTempoFastAfterMs = 4000;  // held this long: the larger step

constexpr uint32_t kTapFirstWaitMs = 1000;
constexpr uint32_t kTapIntervalMs = 50;
constexpr int kTapStepsPerTimeRepeat = 10;  // repeats after the first, in the TIME mode

constexpr int32_t kLeftAndAlt = kLButton | kAlt;      // no linked tap follows
constexpr int32_t kLeftAndShift = kLButton | kShift;  // linked taps keep their distance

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

float clampedUnit(float v) {
    if (!(v >= 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

float displayedDelay(VEK417Editor& ed, VEK417& vek, int tap) {
    return vek.getParameterInternal(kDelayDisplay0 + tap) * ed.delayDisplayScale;
}

void refreshDelayKnob(VEK417Editor& ed, VEK417& vek, int tap) {
    if (CFocusHorizintalKnob* knob = ed.delayTimeKnobs[tap]) {
        knob->setValueFromHost(displayedDelay(ed, vek, tap));
        knob->bounceValue();
    }
}

void refreshBars(VEK417Editor& ed, VEK417& vek) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
        if (CDelayTimeVolume* bar = ed.delayBars[tap]) bar->setDelayTime(displayedDelay(ed, vek, tap));
}

// Every tap's delay knob and graph bar from the effect.
void refreshDelays(VEK417Editor& ed, VEK417& vek) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) refreshDelayKnob(ed, vek, tap);
    refreshBars(ed, vek);
}

bool pressed(const CQuickKickButton* button) {
    return button && button->getValue() != 0.0f;
}

// The note walks through its sixteen positions and wraps at both ends.
void repeatNote(VEK417Editor& ed, VEK417& vek, uint32_t now, bool up) {
    if (!pressed(up ? ed.noteUpButton : ed.noteDownButton) || !ed.noteRepeatHeld) return;
    if (repeatDue(ed.noteRepeatFirst, ed.noteRepeatTime, now, kNoteFirstWaitMs, kNoteIntervalMs)) {
        const float note = vek.getParameterInternal(kCurrentNote);
        float next = up ? note + kNoteStep : note - kNoteStep;
        if (up && next > 1.0f) next = kNoteStep;
        if (!up && next < kNoteStep) next = 1.0f;
        vek.setParameterAutomated(kCurrentNote, next);
        ed.noteRepeatTime = now;
        ed.showParameter(up ? kCurrentNoteUp : kCurrentNoteDown);
    }
    refreshDelays(ed, vek);
}

// The tempo repeats every pass once held for 2 s, and in larger steps once held for 4 s.
void repeatTempo(VEK417Editor& ed, VEK417& vek, uint32_t now, bool up) {
    if (!pressed(up ? ed.tempoUpButton : ed.tempoDownButton) || !ed.tempoRepeatHeld) return;
    const uint32_t held = now - ed.tempoPressTime;
    const bool firstRepeat = ed.tempoRepeatFirst;
    const uint32_t interval = held > kTempoRushAfterMs ? kTempoRushIntervalMs : kTempoIntervalMs;
    if (repeatDue(ed.tempoRepeatFirst, ed.tempoRepeatTime, now, kTempoFirstWaitMs, interval)) {
        const float step = !firstRepeat && held > kTempoFastAfterMs ? kTempoFastStep : kTempoStep;
        const float tempo = vek.getParameterInternal(kCurrentTempo);
        vek.setParameterAutomated(kCurrentTempo, clampedUnit(up ? tempo + step : tempo - step));
        ed.tempoRepeatTime = now;
        ed.showParameter(up ? kCurrentTempoUp : kCurrentTempoDown);
    }
    refreshDelays(ed, vek);
}

// The taps linked to tap n follow its step from old to now: in the TIME mode proportionally (a
// tap at 0 jumps to the stepped tap's delay), under tempo sync or with shift by the same change.
// From a stepped tap at 0 there is no proportion: the other linked taps keep their delays.
void followLinkedTaps(VEK417Editor& ed, VEK417& vek, int n, float old, float now, int32_t buttons) {
    if (vek.getParameterInternal(kLinkTap0 + n) == 0.0f || buttons == kLeftAndAlt) return;
    const bool proportional = vek.getParameterInternal(kTimeTempoSync) == 0.0f && buttons != kLeftAndShift;
    const float ratio = old == 0.0f ? 1.0f : now / old;
    for (int j = 0; j < VEK417Editor::kTaps; ++j) {
        if (j == n || vek.getParameterInternal(kLinkTap0 + j) == 0.0f) continue;
        const float c = vek.getParameterInternal(kDelayTimeTap0 + j);
        float value = c + (now - old);
        if (proportional) value = c == 0.0f ? now : c * ratio;
        vek.setParameter(kDelayTimeTap0 + j, clampedUnit(value));
        refreshDelayKnob(ed, vek, j);
    }
}

void repeatTapDelay(VEK417Editor& ed, VEK417& vek, int32_t buttons, uint32_t now) {
    if (!ed.tapRepeatHeld || ed.tapRepeatIndex >= VEK417Editor::kTaps) return;
    const int n = ed.tapRepeatIndex;
    const int32_t stepper = (ed.tapRepeatUp ? kDelayTimeTap0Up : kDelayTimeTap0Down) + n;
    // The tap fades in again from silence in every pass while its stepper is held.
    vek.restartTapFade(kDelayTimeTap0 + n);
    const bool firstRepeat = ed.tapRepeatFirst;
    if (repeatDue(ed.tapRepeatFirst, ed.tapRepeatTime, now, kTapFirstWaitMs, kTapIntervalMs)) {
        const float old = vek.getParameterInternal(kDelayTimeTap0 + n);
        const bool manySteps = !firstRepeat && vek.getParameterInternal(kTimeTempoSync) == 0.0f;
        for (int step = 0; step < (manySteps ? kTapStepsPerTimeRepeat : 1); ++step) vek.setParameter(stepper, 1.0f);
        const float stepped = vek.getParameterInternal(kDelayTimeTap0 + n);
        if (CFocusHorizintalKnob* knob = ed.delayTimeKnobs[n]) {
            knob->setValueFromHost(stepped * ed.delayDisplayScale);
            knob->bounceValue();
        }
        followLinkedTaps(ed, vek, n, old, stepped, buttons);
        ed.tapRepeatTime = now;
        ed.showParameter(stepper);
    }
    refreshBars(ed, vek);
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
