// From a control's tag to the parameter it edits, for MIDI learning and for the editor's answer to
// "which parameter is the user dragging".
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

}  // namespace tapestrine::effect
