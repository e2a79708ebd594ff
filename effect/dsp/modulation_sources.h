// The modulation sources of one processed sample, in their order: the envelope follower, then the
// LFO. While the LFO is off (ActMod) nothing modulates: both LFO outputs and the follower's
// output are 0, though the follower keeps following its source.
//
// Called by the block processors on the audio thread once per processed sample, after the input
// stage and before the feedback and the taps. noexcept, allocation-free, no transcendental maths.
#pragma once

#include "effect/dsp/envelope_state.h"
#include "effect/dsp/lfo_state.h"

namespace tapestrine::dsp {

struct ModulationValues {
    float lfoA;
    float lfoB;
    float envelope;
};

// followerLeft and followerRight are the follower's source of this sample.
ModulationValues runModulationSources(LfoState& lfo, EnvelopeState& follower, float followerLeft, float followerRight,
                                      const float* lfoSineTable, const float* squareTable) noexcept;

}  // namespace tapestrine::dsp
