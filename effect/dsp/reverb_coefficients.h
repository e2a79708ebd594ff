// The reverb's damping-dependent coefficients: which of the four networks runs, the input gain,
// decay, diffusion and damping of each network, and the tone band-pass of the refined plate.
//
// Called by the effect's calcReverbCoefficients (the DampRev rule, on whatever thread sets the
// parameter, and the reverb set-up). A few powers and one sine and cosine per call, never per
// sample; noexcept, no allocation. The coefficients change between two samples of a running block.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// 0 legacy spring, 1 legacy plate, 2 refined spring, 3 refined plate, from the working TypeRev and
// VarRev values (0 or 1 each).
int32_t reverbAlgorithmFor(float type, float variation) noexcept;

// reverbAlgorithm from the state's type and variation, plateInputGain, then the coefficients of
// that network for the damping value damp (0..1) at the accepted rate.
void computeReverbCoefficients(EngineState& state, float damp, float rate) noexcept;

}  // namespace tapestrine::dsp
