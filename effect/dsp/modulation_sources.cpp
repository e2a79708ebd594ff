// The modulation sources of one processed sample (see modulation_sources.h).
#include "effect/dsp/modulation_sources.h"

#include "effect/dsp/envelope.h"
#include "effect/dsp/lfo.h"

namespace tapestrine::dsp {

// The envelope follower steps first and always, so its state keeps following its source even in
// samples where its output is then zeroed.
ModulationValues runModulationSources(LfoState& lfo, EnvelopeState& follower, float followerLeft, float followerRight,
                                      const float* lfoSineTable, const float* squareTable) noexcept {
    stepEnvelope(follower, followerLeft, followerRight, squareTable);
    // When stepLfo reports the LFO off, the follower's output is zeroed after its step, so this
    // sample reads 0.
    if (!stepLfo(lfo, lfoSineTable)) follower.envelopeOutput = 0.0f;
    return {lfo.lfoOutputA, lfo.lfoOutputB, follower.envelopeOutput};
}

}  // namespace tapestrine::dsp
