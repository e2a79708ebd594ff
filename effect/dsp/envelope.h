// The envelope follower, one sample at a time: where the quickly smoothed level of its source
// stands within a window around the slowly smoothed level, as -1..1 (0 at the slow level, -1 at
// or below the window, 1 at or above it), through a smooth step of two parabolas.
//
// Called by the block processors on the audio thread (stepEnvelope once per processed sample,
// resetEnvelope from the engine's reset). noexcept, allocation-free; the parabolas come from
// squareTable at clamped indices. The level it follows is the mean of the two channels'
// magnitudes, limited to 1 (full scale; above it the window closes as it does at full scale); a
// sample that is NaN or infinite counts as 0, so the follower's state stays finite and within
// the table whatever its source carries. Silence takes the output to -1 and keeps it there.
#pragma once

#include "effect/dsp/envelope_state.h"

namespace tapestrine::dsp {

void resetEnvelope(EnvelopeState& follower) noexcept;

// One sample of the source's left and right signal; returns envelopeOutput.
float stepEnvelope(EnvelopeState& follower, float left, float right, const float* squareTable) noexcept;

}  // namespace tapestrine::dsp
