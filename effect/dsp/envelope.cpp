// The envelope follower (see envelope.h).
#include "effect/dsp/envelope.h"

namespace tapestrine::dsp {

void resetEnvelope(EnvelopeState& f) noexcept {
    f.envelopeMean = 0.0;
    f.envelopeSpread = 0.0;
    f.envelopeLow = 0.0;
    f.envelopeHigh = 0.0;
    f.envelopeFast = 0.0;
    f.envelopeNorm = 0.0;
    f.envelopeOutput = 0.0f;
}

}  // namespace tapestrine::dsp
