// Cutoff modulation: each tap's cutoff, and the master feedback filter's, moved up to three
// octaves either way by a mix of the envelope follower and the LFO, glided at 62.5 Hz and held
// within 20..20000 Hz.
//
// The amounts, cutoffs and LFO output choices are what the rules of SourceF, DepthFT, PhaseFT,
// FreqFT, SourceFB, DepthFB and FreqFFB set; the glided cutoffs are the block processors'. One
// owner writes both (engine_state.h). Header only, inlined into the block processors: noexcept,
// allocation-free, no transcendental maths (the ratio 2^(3m) comes from octaveRatioTable at a
// clamped index).
#pragma once

#include "effect/dsp/lanes.h"
#include "effect/dsp/scalar_lane.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

constexpr float kOctaveRatioScale = 2000.0f;  // entries per unit of modulation: -1..1 spans the table
constexpr float kMinCutoffHz = 20.0f;
constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kStartCutoffHz = 0.5f;  // before the first sample's glide

struct TapCutoffState {
    // ---- Parameter side ----
    float modDepth[kTapCount] = {};          // 2 (DepthFT - 0.5)
    Lanes8 modAmountA = filledLanes8(1.0f);  // the LFO's share: (1 - SourceF) x modDepth
    Lanes8 modAmountB{};                     // the follower's share: SourceF x modDepth
    Lanes8 lfoPhaseSelect{};                 // 1: the tap follows LFO output B, 0: output A
    Lanes8 filterCutoffHz{};                 // unmodulated cutoff
    float fbModDepth = 0.0f;
    float fbModAmountA = 1.0f;
    float fbModAmountB = 0.0f;
    float fbFilterCutoffHz = 0.0f;

    // ---- Audio thread ----
    Lanes8 tapCutoffTarget = filledLanes8(kStartCutoffHz);
    Lanes8 tapCutoffSmoothed = filledLanes8(kStartCutoffHz);  // what the tap filters use
    float fbCutoffTarget = kStartCutoffHz;
    float fbCutoffSmoothed = kStartCutoffHz;  // what the master feedback filter uses
};

// cutoffHz x 2^(3m) for a modulation m of -1..1, from the table.
template <typename Lane>
inline Lane modulatedCutoff(Lane cutoffHz, Lane m, const float* octaveRatioTable) noexcept {
    return cutoffHz * tableAt(octaveRatioTable, kOctaveRatioEntries - 1,
                              (m + Lane::broadcast(1.0f)) * Lane::broadcast(kOctaveRatioScale));
}

// One sample of the taps' cutoffs from lane0 on; returns the glided cutoffs.
template <typename Lane>
inline Lane modulateTapCutoffs(TapCutoffState& c, int lane0, float envelope, float lfoA, float lfoB,
                               const float* octaveRatioTable, Lane fastGain, Lane fastPole) noexcept {
    const Lane amountA = Lane::load(c.modAmountA.data() + lane0);
    const Lane amountB = Lane::load(c.modAmountB.data() + lane0);
    Lane target = Lane::load(c.filterCutoffHz.data() + lane0);
    // Without depth in any lane the ratio is the table's centre entry, exactly 1.
    if (anyNonZero(amountA) || anyNonZero(amountB)) {
        const Lane lfo =
            selectNonZero(Lane::load(c.lfoPhaseSelect.data() + lane0), Lane::broadcast(lfoB), Lane::broadcast(lfoA));
        target = modulatedCutoff(target, amountB * Lane::broadcast(envelope) + amountA * lfo, octaveRatioTable);
    }
    target.store(c.tapCutoffTarget.data() + lane0);
    const Lane glided = clamp(fastGain * target + fastPole * Lane::load(c.tapCutoffSmoothed.data() + lane0),
                              Lane::broadcast(kMinCutoffHz), Lane::broadcast(kMaxCutoffHz));
    glided.store(c.tapCutoffSmoothed.data() + lane0);
    return glided;
}

// Whether modulateTapCutoffs would leave the four taps from lane0 as they are, bit for bit: no
// modulation in any of them, the target already their cutoff, and one glide step an identity.
// While the amounts, the cutoffs and the speed stay as they are (a block), every sample then
// returns tapCutoffSmoothed unchanged, and the block may read it instead.
inline bool tapCutoffsSettled(const TapCutoffState& c, int lane0, Vec4 fastGain, Vec4 fastPole) noexcept {
    if (anyNonZero(Vec4::load(c.modAmountA.data() + lane0)) || anyNonZero(Vec4::load(c.modAmountB.data() + lane0)))
        return false;
    const Vec4 target = Vec4::load(c.filterCutoffHz.data() + lane0);
    const Vec4 now = Vec4::load(c.tapCutoffSmoothed.data() + lane0);
    const Vec4 next =
        clamp(fastGain * target + fastPole * now, Vec4::broadcast(kMinCutoffHz), Vec4::broadcast(kMaxCutoffHz));
    return sameBits(target, Vec4::load(c.tapCutoffTarget.data() + lane0)) && sameBits(next, now);
}

// One sample of the master feedback filter's cutoff; it always follows LFO output A.
inline float modulateFeedbackCutoff(TapCutoffState& c, float envelope, float lfoA, const float* octaveRatioTable,
                                    float fastGain, float fastPole) noexcept {
    const Scalar m{c.fbModAmountB * envelope + c.fbModAmountA * lfoA};
    c.fbCutoffTarget = modulatedCutoff(Scalar{c.fbFilterCutoffHz}, m, octaveRatioTable).v;
    c.fbCutoffSmoothed = clamp(Scalar{fastGain * c.fbCutoffTarget + fastPole * c.fbCutoffSmoothed},
                               Scalar{kMinCutoffHz}, Scalar{kMaxCutoffHz})
                             .v;
    return c.fbCutoffSmoothed;
}

}  // namespace tapestrine::dsp
