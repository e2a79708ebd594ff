// See engine_reset.h.
#include "effect/dsp/engine_reset.h"

#include "effect/dsp/envelope.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/reverb_lines.h"

namespace tapestrine::dsp {

// Resets each stage's running state in turn, then ends MIDI learn; 128 as the learned controller
// means none was heard.
void resetDspState(EngineState& s) noexcept {
    resetFeedback(s);
    resetTapBank(s);
    resetTapFilters(s);
    resetLfo(s);
    resetEnvelope(s);
    resetLevels(s, s.meterPeaks);
    resetReverbFilters(s.reverb);

    // MIDI learn ends.
    s.midiLearnFlag = 0.0f;
    s.learnedCc = 128;
}

}  // namespace tapestrine::dsp
