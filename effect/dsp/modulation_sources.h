// The modulation sources of one processed sample, in their order: the envelope follower, then the
// LFO. While the LFO is off (ActMod) nothing modulates: both LFO outputs and the follower's
// output are 0, though the follower keeps following its source.
//
// The follower steps in every processed sample, whether or not anything reads it, so a reader
// that appears (a depth or source moved) hears where its source stands, not a follower starting
// from silence.
//
// Called by the block processors on the audio thread, once per processed sample after the input
// stage and before the feedback and the taps. Inline, so the sample loops keep their registers
// across it. noexcept, allocation-free, no transcendental maths.
#pragma once

#include "effect/dsp/envelope.h"
#include "effect/dsp/force_inline.h"
#include "effect/dsp/lfo.h"

namespace tapestrine::dsp {

struct ModulationValues {
    float lfoA;
    float lfoB;
    float envelope;
};

// followerLeft and followerRight are the follower's source of this sample.
TAPESTRINE_FORCE_INLINE ModulationValues runModulationSources(LfoState& lfo, EnvelopeState& follower,
                                                              float followerLeft, float followerRight,
                                                              const float* lfoSineTable,
                                                              const float* squareTable) noexcept {
    stepEnvelope(follower, followerLeft, followerRight, squareTable);
    const bool lfoOn = stepLfo(lfo, lfoSineTable);
    if (!lfoOn) follower.envelopeOutput = 0.0f;
    return {lfo.lfoOutputA, lfo.lfoOutputB, follower.envelopeOutput};
}

}  // namespace tapestrine::dsp
