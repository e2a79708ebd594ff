// Cutoff modulation: each tap's cutoff, and the master feedback filter's, moved up to three
// octaves either way by a mix of the envelope follower and the LFO, glided at 62.5 Hz and held
// within 20..20000 Hz.
//
// The amounts, cutoffs and LFO output choices are written by the rules of SourceF, DepthFT,
// PhaseFT, FreqFT, SourceFB, DepthFB and FreqFFB on any thread; the targets and glided cutoffs
// are the audio thread's. Header only, inlined into the block processors: noexcept,
// allocation-free, no transcendental maths (the ratio 2^(3m) comes from octaveRatioTable at a
// clamped index).
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/lane_ops.h"
#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

constexpr float kOctaveRatioScale = 2000.0f;  // entries per unit of modulation: -1..1 spans the table
constexpr float kMinCutoffHz = 20.0f;
constexpr float kMaxCutoffHz = 20000.0f;
constexpr float kStartCutoffHz = 0.5f;  // before the first sample's glide

struct TapCutoffState {
    TapCutoffState() noexcept {
        modAmountA.fill(1.0f);
        tapCutoffTarget.fill(kStartCutoffHz);
        tapCutoffSmoothed.fill(kStartCutoffHz);
    }

    // ---- Parameter side ----
    float modDepth[kFilterTaps] = {};  // 2 (DepthFT - 0.5)
    Lanes8 modAmountA{};               // the LFO's share: (1 - SourceF) x modDepth
    Lanes8 modAmountB{};               // the follower's share: SourceF x modDepth
    Lanes8 lfoPhaseSelect{};           // 1: the tap follows LFO output B, 0: output A
    Lanes8 filterCutoffHz{};           // unmodulated cutoff
    float fbModDepth = 0.0f;
    float fbModAmountA = 1.0f;
    float fbModAmountB = 0.0f;
    float fbFilterCutoffHz = 0.0f;

    // ---- Audio thread ----
    Lanes8 tapCutoffTarget{};
    Lanes8 tapCutoffSmoothed{};  // what the tap filters use
    float fbCutoffTarget = kStartCutoffHz;
    float fbCutoffSmoothed = kStartCutoffHz;  // what the master feedback filter uses
};

// cutoffHz x 2^(3m) for a modulation m of -1..1, from the table.
template <typename T>
inline T modulatedCutoff(T cutoffHz, T m, const float* octaveRatioTable) noexcept {
    using L = LaneTraits<T>;
    return cutoffHz * tableAt(octaveRatioTable, kOctaveRatioEntries - 1,
                              (m + L::broadcast(1.0f)) * L::broadcast(kOctaveRatioScale));
}

// One sample of the taps' cutoffs from lane0 on; returns the glided cutoffs.
template <typename T>
inline T modulateTapCutoffs(TapCutoffState& c, int lane0, float envelope, float lfoA, float lfoB,
                            const float* octaveRatioTable, T fastGain, T fastPole) noexcept {
    using L = LaneTraits<T>;
    const T amountA = L::load(c.modAmountA.data() + lane0);
    const T amountB = L::load(c.modAmountB.data() + lane0);
    T target = L::load(c.filterCutoffHz.data() + lane0);
    // Without depth in any lane the ratio is the table's centre entry, exactly 1.
    if (anyNonZero(amountA) || anyNonZero(amountB)) {
        const T lfo = selectNonZero(L::load(c.lfoPhaseSelect.data() + lane0), L::broadcast(lfoB), L::broadcast(lfoA));
        target = modulatedCutoff(target, amountB * L::broadcast(envelope) + amountA * lfo, octaveRatioTable);
    }
    L::store(target, c.tapCutoffTarget.data() + lane0);
    const T glided = clamp(fastGain * target + fastPole * L::load(c.tapCutoffSmoothed.data() + lane0),
                           L::broadcast(kMinCutoffHz), L::broadcast(kMaxCutoffHz));
    L::store(glided, c.tapCutoffSmoothed.data() + lane0);
    return glided;
}

// One sample of the master feedback filter's cutoff; it always follows LFO output A.
inline float modulateFeedbackCutoff(TapCutoffState& c, float envelope, float lfoA, const float* octaveRatioTable,
                                    float fastGain, float fastPole) noexcept {
    const float m = c.fbModAmountB * envelope + c.fbModAmountA * lfoA;
    c.fbCutoffTarget = modulatedCutoff(c.fbFilterCutoffHz, m, octaveRatioTable);
    c.fbCutoffSmoothed = clamp(fastGain * c.fbCutoffTarget + fastPole * c.fbCutoffSmoothed, kMinCutoffHz, kMaxCutoffHz);
    return c.fbCutoffSmoothed;
}

}  // namespace tapestrine::dsp
