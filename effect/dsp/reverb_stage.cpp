// The reverb stage (see reverb_stage.h).
#include "effect/dsp/reverb_stage.h"

#include "effect/dsp/reverb_networks.h"

namespace tapestrine::dsp {

// The network hears the two offset inputs summed once, while the return is crossfaded against each
// channel's own offset input.
ReverbOutput runReverbSample(ReverbState& s, float inLeft, float inRight, float amount, float offset) noexcept {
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
            // Only the refined plate scales the summed input, by plateInputGain, before it enters
            // its network.
            rev = reverb::refinedPlate(s, (inL + inR) * s.coefficients.plateInputGain, offset);
            break;
    }
    // Tells prepareReverbBlock the lines now hold signal, so the next set-up must clear them
    // instead of going straight to running.
    s.linesSilent = false;
    // Advanced only after the network ran, so every read and write of this sample used one index;
    // with mask 0x7fff, 32767 wraps to 0.
    s.writeIndex = (s.writeIndex + 1) & s.mask;
    return {inL + (rev.left - inL) * amount, inR + (rev.right - inR) * amount};
}

}  // namespace tapestrine::dsp
