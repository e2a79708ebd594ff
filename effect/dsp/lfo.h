// The LFO, one sample at a time: two outputs of one wave a settable phase offset apart, each
// -1..1; and the block start's synchronisation of its phase to the host's song position.
//
// Called by the block processors on the audio thread (stepLfo once per processed sample,
// syncLfoToBar at the block start, resetLfo from the engine's reset). noexcept, allocation-free;
// the sine comes from lfoSineTable at a clamped index, so no phase, NaN included, leaves the table.
#pragma once

#include "effect/dsp/lfo_state.h"

namespace tapestrine::dsp {

// phase brought back into -pi..pi by one turn at most.
double wrapPhaseOnce(double phase) noexcept;

// Phase 0, the two outputs' phases the offset apart, outputs and held random values 0, and the
// random sequence from its seed.
void resetLfo(LfoState& lfo) noexcept;

// Both outputs for the current phases, by lfoShape (sine, square, triangle, sawtooth, random),
// limited to -1..1; then the three phases advance by lfoPhaseStep, each losing a turn past pi.
// The random wave draws once per cycle, on the last sample before phase A wraps; output B takes
// the same value when the two phases agree, else a draw of its own. Returns false while the LFO
// is off (any other shape): both outputs are then 0.
bool stepLfo(LfoState& lfo, const float* lfoSineTable) noexcept;

// Bar synchronisation at a block start, while lfoBarSync is on: when the song position (quarter
// notes, as a float) differs from the last one taken, the phase becomes the LFO's position in the
// current span of numerator bars at its rate and tempoBpm. A position that is not finite (or
// beyond float range), or a tempo that is not positive, is ignored. True when the phase was re-derived.
bool syncLfoToBar(LfoState& lfo, double ppqPos, float tempoBpm) noexcept;

}  // namespace tapestrine::dsp
