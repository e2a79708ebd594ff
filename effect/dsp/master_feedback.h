// The master feedback module: one stereo signal, gained, panned, filtered, limited to +-16 and
// driven, then added into every lane of the four delay lines.
//
// It works on one four-lane vector (left, right, left, right). The gain is lane-wise; the pan
// matrix is one multiply and one pairwise add, after which lanes 0 and 2 hold the new left and
// lanes 1 and 3 the new right; filter, limit and drive are lane-wise again. shapeMasterFeedback
// is the lane-wise part written once for Scalar (one lane: the reference form of the tests) and
// Vec4 (four lanes: the block processors), so the two agree bit for bit.
//
// The filter is either a state-variable filter run in five passes per sample (types 0-2, the
// passes fixed whatever the oversampling factor: the factor enters only through the coefficient
// table, so its cutoff rises at 80 kHz and above; a lane that runs away starts again from silence)
// or a biquad of the tap filters' low-pass, band-pass (unit gain) or high-pass kind (types 3-5).
// Any other type filters nothing.
//
// Header only, inlined into the block processors on the audio thread (step 6 of the processed
// sample, only while the module is on). noexcept, allocation-free, no transcendental maths: the
// coefficients come from svfCoefficientTable and biquadTanTable at clamped indices.
#pragma once

#include <cstdint>

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/force_inline.h"
#include "effect/dsp/modulation_sources.h"
#include "effect/dsp/scalar_lane.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"
#include "effect/dsp/tap_biquad.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_drive.h"

namespace tapestrine::dsp {

// What the module reads of the rate: its filters' tables, and for its cutoff the octave ratios
// and the 62.5 Hz glide.
struct MasterFeedbackTables {
    const float* svfCoefficients;  // svfCoefficientTable
    const float* biquadTan;        // biquadTanTable
    const float* octaveRatio;      // octaveRatioTable
    float cutoffGlideGain;         // fastSmoothGain
    float cutoffGlidePole;         // fastSmoothPole
};

// The module's input of this sample, read through the master input pointers.
struct FeedbackInput {
    float left;
    float right;
};

constexpr int kSvfFullPasses = 4;  // and a fifth without the band update

// Five passes of the state-variable filter on lanes from lane0; f is the frequency coefficient,
// d the damping. The result weighs the outputs after each pass 1/16, 1/16, 1/8, 1/4, 1/2.
template <typename Lane>
TAPESTRINE_FORCE_INLINE Lane runFeedbackSvf(FeedbackState& fb, int lane0, int32_t output, Lane x, Lane f,
                                            Lane d) noexcept {
    float* const slot[4] = {fb.fbFilterState[kSvfScratch].data() + lane0, fb.fbFilterState[kSvfLow].data() + lane0,
                            fb.fbFilterState[kSvfHigh].data() + lane0, fb.fbFilterState[kSvfBand].data() + lane0};
    Lane s = Lane::load(slot[0]);
    Lane l = Lane::load(slot[1]);
    Lane h = Lane::load(slot[2]);
    Lane b = Lane::load(slot[3]);
    const Lane sixth = Lane::broadcast(1.0f / 6.0f);
    const auto selected = [&] { return output == kSvfLowPass ? l : (output == kSvfBandPass ? b : h); };

    Lane o[kSvfFullPasses + 1];
    for (int pass = 0; pass <= kSvfFullPasses; ++pass) {
        s = x - d * b;
        l = l + f * b;
        h = s - l;
        if (pass < kSvfFullPasses) b = b + f * h - b * b * b * sixth;
        o[pass] = selected();
    }
    const Lane result = o[4] * Lane::broadcast(0.5f) + o[3] * Lane::broadcast(0.25f) + o[2] * Lane::broadcast(0.125f) +
                        o[1] * Lane::broadcast(0.0625f) + o[0] * Lane::broadcast(0.0625f);

    // Driven past its stable range (a loud input at a high cutoff) the band's cubic term
    // overshoots and the filter runs away to infinity and NaN within a sample. Such a lane starts
    // again from silence instead of staying dead; a filter that stays finite is left as it is.
    const Lane all = s + l + h + b + result;
    const Lane broken = all - all;  // 0 while every value is finite, NaN otherwise
    const Lane zero = Lane::broadcast(0.0f);
    selectNonZero(broken, zero, s).store(slot[0]);
    selectNonZero(broken, zero, l).store(slot[1]);
    selectNonZero(broken, zero, h).store(slot[2]);
    selectNonZero(broken, zero, b).store(slot[3]);
    return selectNonZero(broken, zero, result);
}

// The biquad kind each biquad type borrows from the tap filters.
inline int32_t biquadKindOf(int32_t type) noexcept {
    return type == kBiquadLowPass ? kKindLpf : (type == kBiquadBandPass ? kKindBpf : kKindHpf);
}

// Filter (when on), limit, drive (when on) of lanes from lane0, at the module's cutoff in Hz.
template <typename Lane>
TAPESTRINE_FORCE_INLINE Lane shapeMasterFeedback(FeedbackState& fb, int lane0, Lane x, float cutoffHz,
                                                 const MasterFeedbackTables& tables) noexcept {
    const int32_t type = fb.fbFilterType;
    if (fb.fbFilterOn != 0.0f && type >= 0 && type < kFeedbackFilterTypeCount) {
        const Lane q = Lane::load(fb.fbFilterQ.data() + lane0);
        if (type <= kSvfHighPass) {
            const Lane f =
                Lane::broadcast(tableAt(tables.svfCoefficients, kFilterTableEntries - 1, cutoffHz * kSvfTableScale));
            // Halving and quartering as multiplies: the same bits as the divisions, off the critical path.
            const Lane m = min(Lane::broadcast(2.0f) / f - f * Lane::broadcast(0.5f), Lane::broadcast(2.0f));
            const Lane d = q * m * m * Lane::broadcast(0.25f);
            x = runFeedbackSvf<Lane>(fb, lane0, fb.fbFilterOutput, x, f, d);
        } else {
            const FilterKindRow& row = kFilterKindRows[biquadKindOf(type)];
            const Lane k =
                Lane::broadcast(tableAt(tables.biquadTan, kFilterTableEntries - 1, cutoffHz * kBiquadTableScale));
            const Lane one = Lane::broadcast(1.0f);
            const FilterPolynomials<Lane> p =
                polynomialsOfRow<Lane>([&](int term) { return Lane::broadcast(row.w[term]); }, one / q, one, one);
            const Biquad<Lane> c = biquadAt<Lane>(p, k);
            x = stepBiquad(fb.fbFilterState[kFbX1].data() + lane0, fb.fbFilterState[kFbX2].data() + lane0,
                           fb.fbFilterState[kFbY1].data() + lane0, fb.fbFilterState[kFbY2].data() + lane0, c, x);
        }
    }
    x = clamp(x, Lane::broadcast(-kFeedbackLimit), Lane::broadcast(kFeedbackLimit));
    if (fb.fbDriveOn != 0.0f) x = drive(x, Lane::load(fb.fbDriveShape.data() + lane0));
    return x;
}

// The whole module for one sample: gain, pan matrix, then the lane-wise shaping; the result is
// kept as masterFeedbackSignal.
TAPESTRINE_FORCE_INLINE Vec4 runMasterFeedback(FeedbackState& fb, FeedbackInput in, float cutoffHz,
                                               const MasterFeedbackTables& tables) noexcept {
    const Vec4 gained = Vec4::load(fb.feedbackGainVector.data()) * Vec4::lanes(in.left, in.right, in.left, in.right);
    const Vec4 panned = pairSums(Vec4::load(fb.feedbackPanVector.data()) * gained);
    const Vec4 out = shapeMasterFeedback<Vec4>(fb, 0, panned, cutoffHz, tables);
    out.store(fb.masterFeedbackSignal.data());
    return out;
}

// Lane 0 into all four lanes of both left lines' frame at wp, lane 1 into both right lines'.
inline void addMasterFeedback(DelayLineFrame* const* lines, int32_t wp, Vec4 module) noexcept {
    const Vec4 left = broadcastLane<0>(module);
    const Vec4 right = broadcastLane<1>(module);
#pragma GCC unroll 2
    for (int g = 0; g < 2; ++g) {
        float* frameLeft = lines[kLineLeftTaps1to4 + g][wp].lane;
        float* frameRight = lines[kLineRightTaps1to4 + g][wp].lane;
        (Vec4::load(frameLeft) + left).store(frameLeft);
        (Vec4::load(frameRight) + right).store(frameRight);
    }
}

// Step 6 of a processed sample. While the module is off nothing of it runs: its filter and its
// cutoff glide stand still and nothing is added.
TAPESTRINE_FORCE_INLINE void runMasterFeedbackStep(FeedbackState& fb, TapCutoffState& cutoff,
                                                   const ModulationValues& mod, const MasterFeedbackTables& tables,
                                                   FeedbackInput in, DelayLineFrame* const* lines,
                                                   int32_t wp) noexcept {
    if (fb.feedbackOn == 0.0f) return;
    const float hz = modulateFeedbackCutoff(cutoff, mod.envelope, mod.lfoA, tables.octaveRatio, tables.cutoffGlideGain,
                                            tables.cutoffGlidePole);
    addMasterFeedback(lines, wp, runMasterFeedback(fb, in, hz, tables));
}

}  // namespace tapestrine::dsp
