// From a control's tag to the parameter it edits: for MIDI learning, for the editor's answer to
// "which parameter is the user dragging", and for what the host hears of a control's edit gesture.
//
// Tags 0..215 are the host parameters themselves; the editor's graph-bar aliases, steppers and the
// LFO fraction knobs stand for the host parameter they show or step. learnMidiForTag assigns with
// the learnable translation; getEditedParameter answers with the plain one, so that a controller is
// never fed back into the control being dragged. Any thread; no state, no allocation.
#pragma once

#include <cstdint>

namespace tapestrine::effect {

// The parameter a control tag stands for; every tag without a translation answers itself.
int32_t parameterForTag(int32_t tag) noexcept;

// The parameter learning assigns for a control tag, or -1 for a control that cannot be learned
// (ZoomDel, the filter phase, link and tap-to-feedback switches, the pan link, the zoom steppers,
// the editor's buttons and the about display).
int32_t learnableParameterForTag(int32_t tag) noexcept;

// The host parameter that a control's edit gesture names at the host, or -1 for none: the
// translated parameter where the control's edit automates it (the edit-row bars, the note and
// tempo steppers), else the tag itself when it is a host parameter. Every other editor-only tag
// (the delay steppers, which set their tap's delay unannounced, the buttons, the click areas, the
// displays and the preset row) answers -1.
int32_t hostGestureParameterForTag(int32_t tag) noexcept;

}  // namespace tapestrine::effect
