// The steps the editor's refresh, edit dispatch, commands and held-stepper repeat share: showing a
// value on a control, redrawing a dirty control at once, placing the delay knobs and graph bars at
// the effect's delays for the current zoom, the note and tempo steppers' steps, and the entries of
// each concern (refresh of an index, a tap group's edit, a command).
//
// Callers: VEK417Editor's setParameter, valueChanged and idle, on the GUI thread inside a
// GuiThreadScope, while the window is open. Missing controls are skipped. Nothing here allocates.
#pragma once

#include <cstdint>

class CControl;
class VEK417;
class VEK417Editor;

namespace tapestrine::editor {

// The tempo steppers' step: 0.1 BPM on the tempo's 30 + 320 x value.
inline constexpr float kTempoStep = 0.0003125f;
// The note after note on the note steppers, a press or a held repeat: the sixteen note values
// (1/16 .. 1), wrapping at both ends.
float nextNote(float note, bool up);

// What the steppers step from and decide by: the latest value of a host parameter, the one the
// host reads back (a change that waits for a block included), never an older published one.
float latestValue(VEK417& effect, int32_t index);
// SYNC mode as the latest TimeMode sets it: the host's tempo rules, the tempo steppers do nothing.
bool syncModeNow(VEK417& effect);
// One step of the note or tempo steppers (a press or a held repeat), from the latest value, the
// tempo kept within 0..1; the host is told.
void stepNoteFromLatest(VEK417& effect, bool up);
void stepTempoFromLatest(VEK417& effect, bool up, float step);

// The toolkit's setValue (clamped, the listener not told).
void showValue(CControl* control, float value);
// The maker's setValueFromHost.
template <typename Control>
void showHostValue(Control* control, float value) {
    if (control) control->setValueFromHost(value);
}
// A dirty control is drawn at once instead of at the next idle.
void redrawIfDirty(CControl* control);
// value held to 0..1; NaN gives 0.
float clampUnit(float value);
// A float truncated toward zero into a signed byte (the zoom level, the bars in the buffer); out of
// range saturates, NaN gives 0.
int8_t truncToInt8(float value);

// Where tap's delay sits on its knob and graph bar: the effective delay scaled to the zoom.
float delayPosition(VEK417Editor& editor, int tap);
// The tap's delay knob at its delay position, clamped to the knob's range.
void placeDelayKnob(VEK417Editor& editor, int tap);
void placeDelayKnobs(VEK417Editor& editor);
void placeDelayBars(VEK417Editor& editor);
// Every delay knob and every graph bar.
void placeDelays(VEK417Editor& editor);

// Reads the zoom level and the bars in the delay buffer and sets the scales the delay knobs and graph
// bars are placed with; no control is touched (open sets them before it builds the window). Answers
// the zoom level read.
float readZoomScale(VEK417Editor& editor);
// readZoomScale, then the zoom views and every delay knob and graph bar placed with the new scales.
void refreshZoom(VEK417Editor& editor);
// The controls of a host parameter 0..215 from the effect's value (and the graph bars, where the
// parameter is one they draw).
void refreshHostParameter(VEK417Editor& editor, int32_t index);
// The controls of the private indices 216..426 (tap pad, display aliases, zoom steppers, meter
// mode, learn button, MIDI light); value is used by the tap pad and the MIDI light only (the meter
// mode and the learn button show the effect's latest value).
void refreshPrivateIndex(VEK417Editor& editor, int32_t index, float value);

// A per-tap group edit (tags 24-183, 193-200, 219-306, 313-328); false for any other tag.
bool editTapGroup(VEK417Editor& editor, int32_t tag, float value, int32_t buttons);
// After a delay stepper's step of tap (the effect's step command): the tap's delay knob shows the
// new delay, and the linked taps follow as the stepper's press has them (buttons: the mouse state
// now). oldDelay is the tap's delay before the step. The idle's repeat of a held stepper uses it too.
void followDelayStep(VEK417Editor& editor, int tap, float oldDelay, int32_t buttons);
// The editor's commands (tags 217, 307-357); false for any other tag. commonEnding is cleared
// when the command skips valueChanged's common ending.
bool runCommand(VEK417Editor& editor, CControl& control, int32_t tag, bool& commonEnding);

}  // namespace tapestrine::editor
