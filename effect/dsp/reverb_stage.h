// The reverb stage of a processed sample: the network of the running algorithm between the
// stage's input (the taps' sends in TAP mode, the finished mix in OUT mode) and its output, with
// AmtRev crossfading from the input to the network's return.
//
// Called by the block processors on the audio thread, once per processed sample while the reverb
// is on, after prepareReverbBlock (reverb_setup.h) ran at the block start. Header only; noexcept,
// allocation-free, no transcendental maths; per sample it branches only on the set-up still
// clearing and on the choice of network.
#pragma once

#include "effect/dsp/force_inline.h"
#include "effect/dsp/reverb_networks.h"
#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp {

struct ReverbOutput {
    float left;
    float right;
};

// The small offset that keeps the recursive filters out of the denormal range: +1e-18 at the
// start of each block, its sign changed before every processed sample of a block the reverb runs
// in. Block-local.
class DenormalOffset {
public:
    float next() noexcept { return value_ = -value_; }

private:
    float value_ = 1e-18f;
};

// inLeft and inRight get the offset added; the network hears their sum. amount is the smoothed
// AmtRev: 0 gives the input, 1 the network's return. While a set-up is still clearing (or the
// lines were never placed) the network's return is silence and its positions stand still.
// Inlined with the networks into the sample loops, which keep their registers across it.
TAPESTRINE_FORCE_INLINE ReverbOutput runReverbSample(ReverbState& s, float inLeft, float inRight, float amount,
                                                     float offset) noexcept {
    const float inL = inLeft + offset;
    const float inR = inRight + offset;
    // While a set-up clears, the network is silent: AmtRev fades the input towards nothing.
    if (!s.running) return {inL + (0.0f - inL) * amount, inR + (0.0f - inR) * amount};

    reverb::Sample rev;
    switch (s.algorithm) {
        case kLegacySpring:
            rev = reverb::legacySpring(s, inL + inR, offset);
            break;
        case kLegacyPlate:
            rev = reverb::legacyPlate(s, inL + inR, offset);
            break;
        case kRefinedSpring:
            rev = reverb::refinedSpring(s, inL + inR, offset);
            break;
        default:
            rev = reverb::refinedPlate(s, (inL + inR) * s.coefficients.plateInputGain, offset);
            break;
    }
    s.linesSilent = false;
    s.writeIndex = (s.writeIndex + 1) & s.mask;
    return {inL + (rev.left - inL) * amount, inR + (rev.right - inR) * amount};
}

}  // namespace tapestrine::dsp
