// See engine_reset.h.
#include "effect/dsp/engine_reset.h"

namespace tapestrine::dsp {

void resetDspState(EngineState& s) noexcept {
    resetFeedback(s);
    resetTapBank(s);
    resetTapFilters(s);
    resetModulation(s);
    resetLevels(s);

    // Reverb damping and tone filters.
    for (float& v : s.reverbDampState) v = 0.0f;
    for (float& v : s.reverbFilterLeft) v = 0.0f;
    for (float& v : s.reverbFilterRight) v = 0.0f;

    // MIDI learn ends.
    s.midiLearnFlag = 0.0f;
    s.learnedCc = 128;
}

}  // namespace tapestrine::dsp
