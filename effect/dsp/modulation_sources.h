// The modulation sources of one processed sample, in their order: the envelope follower, then the
// LFO. While the LFO is off (ActMod) nothing modulates: both LFO outputs and the follower's
// output are 0, though the follower keeps following its source.
//
// The follower steps only while something reads it: a tap's cutoff or the master feedback
// filter's cutoff with a share of it (followerReadThisBlock, once per block). Unread, it stands
// still and its output counts as 0; every reader multiplies it by a share of 0 then, so nothing
// changes. When a reader appears the follower starts from silence, as after a reset.
//
// Called by the block processors on the audio thread: followerReadThisBlock before the block's
// samples, runModulationSources once per processed sample after the input stage and before the
// feedback and the taps. Inline, so the sample loops keep their registers across them. noexcept,
// allocation-free, no transcendental maths.
#pragma once

#include "effect/dsp/envelope.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/force_inline.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_cutoff.h"

namespace tapestrine::dsp {

struct ModulationValues {
    float lfoA;
    float lfoB;
    float envelope;
};

// Whether anything reads the follower in this block: a tap with a follower share of its cutoff
// modulation (of any of the eight taps), or the master feedback module while it is on with a
// follower share of its cutoff's. A follower that was not running starts from silence.
inline bool followerReadThisBlock(EnvelopeState& follower, const TapCutoffState& cutoff,
                                  const FeedbackState& feedback) noexcept {
    const bool read = anyNonZero(Vec4::load(cutoff.modAmountB.data())) ||
                      anyNonZero(Vec4::load(cutoff.modAmountB.data() + 4)) ||
                      (feedback.feedbackOn != 0.0f && cutoff.fbModAmountB != 0.0f);
    if (read && !follower.envelopeRunning) resetEnvelope(follower);
    follower.envelopeRunning = read;
    return read;
}

// followerLeft and followerRight are the follower's source of this sample; followerRead is what
// followerReadThisBlock returned for the block.
TAPESTRINE_FORCE_INLINE ModulationValues runModulationSources(LfoState& lfo, EnvelopeState& follower,
                                                              const float& followerLeft, const float& followerRight,
                                                              const float* lfoSineTable, const float* squareTable,
                                                              bool followerRead = true) noexcept {
    if (followerRead) stepEnvelope(follower, followerLeft, followerRight, squareTable);
    const bool lfoOn = stepLfo(lfo, lfoSineTable);
    if (!lfoOn) follower.envelopeOutput = 0.0f;
    return {lfo.lfoOutputA, lfo.lfoOutputB, followerRead && lfoOn ? follower.envelopeOutput : 0.0f};
}

}  // namespace tapestrine::dsp
