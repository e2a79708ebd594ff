// The auto-repeat of the editor's held stepper buttons: the quantize note, the tempo and the tap
// delay times. A press makes the first step at once and a release ends the hold (the editor's
// valueChanged); while a stepper stays held, every idle pass calls repeatHeldSteppers, which
// repeats its step after a first wait and then at an interval. The tempo speeds up the longer it
// is held; a tap delay stepper carries the taps linked to its tap along.
//
// Caller: VEK417Editor::idle on the GUI thread, window open, with the mouse buttons and the tick
// count of the pass. Allocates nothing.
#pragma once

#include <cstdint>

class VEK417;
class VEK417Editor;

namespace tapestrine::editor {

void repeatHeldSteppers(VEK417Editor& editor, VEK417& effect, int32_t buttons, uint32_t now);

}  // namespace tapestrine::editor
