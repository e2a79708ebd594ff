// The end of a processed sample, the same in every block processor: the taps' sums and sends
// (limitedTapSums), then the reverb stage fed by one of them and the output mix that takes the
// stage's result (reverbAndOutputMix). A processor calls those two and nothing else of this file.
//
// Called by the block processors on the audio thread, once per processed sample, after the taps
// and the advance of their read positions. noexcept, allocation-free; the switches of the reverb
// are read once per sample, so a change lands between two samples.
#pragma once

#include "effect/dsp/force_inline.h"
#include "effect/dsp/level_stage.h"
#include "effect/dsp/reverb_stage.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

// The taps' share of one sample: what they add to the mix and what they send to the reverb.
struct TapSums {
    float mixLeft, mixRight, sendLeft, sendRight;
};

inline float limitToTapRange(float x) noexcept {
    return x < -kTapLimit ? -kTapLimit : (x > kTapLimit ? kTapLimit : x);
}

// Both the mix and the sends are held within the taps' range: eight taps at their limit would
// otherwise send eight times that range into the reverb and, through it, to the output.
inline TapSums limitedTapSums(float mixLeft, float mixRight, float sendLeft, float sendRight) noexcept {
    return {limitToTapRange(mixLeft), limitToTapRange(mixRight), limitToTapRange(sendLeft), limitToTapRange(sendRight)};
}

// The same for the four lane sums of the taps' mix and sends at once: each sum in sumLanes' order
// ((0 + 1) + (2 + 3)), and the limit as max(-16, x) then min(16, x), which take x itself where it
// is NaN, as limitToTapRange does; so the bits are those of limitedTapSums over sumLanes.
inline TapSums limitedTapSums(Vec4 mixLeft, Vec4 mixRight, Vec4 sendLeft, Vec4 sendRight) noexcept {
    const __m128 mixPairs = _mm_add_ps(_mm_shuffle_ps(mixLeft.v, mixRight.v, _MM_SHUFFLE(2, 0, 2, 0)),
                                       _mm_shuffle_ps(mixLeft.v, mixRight.v, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128 sendPairs = _mm_add_ps(_mm_shuffle_ps(sendLeft.v, sendRight.v, _MM_SHUFFLE(2, 0, 2, 0)),
                                        _mm_shuffle_ps(sendLeft.v, sendRight.v, _MM_SHUFFLE(3, 1, 3, 1)));
    // (mix left, mix right, send left, send right)
    const __m128 sums = _mm_add_ps(_mm_shuffle_ps(mixPairs, sendPairs, _MM_SHUFFLE(2, 0, 2, 0)),
                                   _mm_shuffle_ps(mixPairs, sendPairs, _MM_SHUFFLE(3, 1, 3, 1)));
    alignas(16) float out[4];
    _mm_store_ps(out, _mm_min_ps(_mm_set1_ps(kTapLimit), _mm_max_ps(_mm_set1_ps(-kTapLimit), sums)));
    return {out[0], out[1], out[2], out[3]};
}

// Where the reverb stage's result goes in this sample.
enum class ReverbRoute { Off, IntoTapSums, AsOutput };

struct ReverbReturn {
    ReverbRoute route;
    float left;
    float right;
};

// The reverb stage while ActRev is on. TAP mode: it hears the taps' sends and its result joins the
// taps' mix. OUT mode: it hears the finished dry-plus-taps mix and its result is the output.
// offset is this sample's denormal offset (DenormalOffset::next).
TAPESTRINE_FORCE_INLINE ReverbReturn reverbStep(ReverbState& reverb, const LevelState& levels, const InputFrames& input,
                                                const TapSums& sums, float offset) noexcept {
    if (levels.reverbOn == 0.0f) return {ReverbRoute::Off, 0.0f, 0.0f};
    const float amount = levels.levelVectorSmoothed[kReverbAmountLane];
    // One call for both modes: the network is inlined here, once.
    const bool tapMode = levels.reverbOutMode == 0.0f;
    const StereoSample in =
        tapMode ? StereoSample{sums.sendLeft, sums.sendRight} : dryWetMix(levels, input, sums.mixLeft, sums.mixRight);
    const ReverbOutput r = runReverbSample(reverb, in.left, in.right, amount, offset);
    return {tapMode ? ReverbRoute::IntoTapSums : ReverbRoute::AsOutput, r.left, r.right};
}

// The output of the sample: the dry input and the taps' mix (with the reverb's result in TAP
// mode), or the reverb's result itself in OUT mode. The output is not limited.
TAPESTRINE_FORCE_INLINE StereoSample outputMix(LevelState& levels, const InputFrames& input, const TapSums& sums,
                                               const ReverbReturn& reverb) noexcept {
    switch (reverb.route) {
        case ReverbRoute::IntoTapSums:
            return keepOutput(levels,
                              dryWetMix(levels, input, sums.mixLeft + reverb.left, sums.mixRight + reverb.right));
        case ReverbRoute::AsOutput:
            return keepOutput(levels, {reverb.left, reverb.right});
        case ReverbRoute::Off:
            break;
    }
    return keepOutput(levels, dryWetMix(levels, input, sums.mixLeft, sums.mixRight));
}

// The reverb stage and the output mix of one processed sample. offset is this sample's
// DenormalOffset::next().
TAPESTRINE_FORCE_INLINE StereoSample reverbAndOutputMix(ReverbState& reverb, LevelState& levels,
                                                        const InputFrames& input, const TapSums& sums,
                                                        float offset) noexcept {
    return outputMix(levels, input, sums, reverbStep(reverb, levels, input, sums, offset));
}

}  // namespace tapestrine::dsp
