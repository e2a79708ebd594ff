// The reverb's damping-dependent coefficients: which of the four networks runs, the input gain,
// decay, diffusion and damping of each network, and the output band-pass.
//
// Called by the reverb stage on the audio thread when it takes over a set-up or a new damping
// value at a block start (reverb_stage.h). A few powers and one sine and cosine per call, never
// per sample; noexcept, no allocation.
#pragma once

#include <cstdint>

#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp {

// The network for the working TypeRev and VarRev values (0 or 1 each).
int32_t reverbAlgorithmFor(float type, float variation) noexcept;

// DampRev held inside 0..1 (NaN gives 0).
float reverbDampingInRange(float damp) noexcept;

// Every coefficient of the given network for the damping value damp (0..1, held inside) at an
// accepted rate: the input gain, the network's own values and its output band-pass.
void computeReverbCoefficients(ReverbCoefficients& c, int32_t algorithm, float damp, float rate) noexcept;

}  // namespace tapestrine::dsp
