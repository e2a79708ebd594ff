// The tap filter bank's state: per tap, the type and coefficient kind the filter rules chose, its
// Q, gain and gain root (targets and glided copies), the on/off mix, and the last two inputs and
// outputs of each channel's biquad.
//
// Ownership and threads: one per effect instance, part of the engine, written only by its owner
// (engine_state.h). The parameter side here is what the filter rules set; the block processors
// read it every processed sample and keep the glided gains and the biquad history, which a type
// change (glides set at once) and the filter switch (history cleared, clearTapFilter) set directly.
// Nothing here allocates.
//
// A tap whose filter is off hears nothing of its history, and switching the filter on clears it:
// the block processors may leave an off filter standing still.
#pragma once

#include <cstdint>

#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

// Filter types as TypeFT chooses them.
enum FilterType : int32_t { kLpf, kBpf, kHpf, kPeak, kLshb, kLshc, kHshb, kHshc };
// A type no filter has: the next type value sets the filter up in full (also the master feedback
// filter's start).
constexpr int32_t kStaleFilterType = 10;

// What the biquad computes: PEAK splits into cut and boost, by GainFT.
enum FilterKind : int32_t {
    kKindLpf,
    kKindBpf,
    kKindHpf,
    kKindPeakCut,
    kKindPeakBoost,
    kKindLowShelfBoost,
    kKindLowShelfCut,
    kKindHighShelfBoost,
    kKindHighShelfCut,
    kFilterKindCount,
};

// The biquad history of both channels, one eight-lane block each.
enum FilterStateSlot : int {
    kX1Left,
    kX2Left,
    kY1Left,
    kY2Left,
    kX1Right,
    kX2Right,
    kY1Right,
    kY2Right,
    kFilterStateSlots,
};

// Per lane, the numerator and denominator as polynomials in K = tan(pi fc / rate):
// NA K^2 + NB K + NC over DA K^2 + DB K + DC, fixed by the kind, Q, gain and root.
enum FilterPolynomial : int { kNA, kNB, kNC, kDA, kDB, kDC, kFilterPolynomialTerms };
enum BiquadCoefficient : int { kB0, kB1, kB2, kA1, kA2, kBiquadCoefficients };

// The terms a kind weighs into its numerator and denominator; see tap_biquad.h.
enum FilterRowTerm : int {
    kNumK2,
    kNumK2g,
    kNumKq,
    kNumKqg,
    kNumKh,
    kNum1,
    kNum1g,
    kDenK2,
    kDenK2g,
    kDenKq,
    kDenKqg,
    kDenKh,
    kDen1,
    kDen1g,
    kFilterRowTerms,
};

struct TapFilterState {
    TapFilterState() noexcept;

    // ---- Parameter side ----
    int32_t filterType[kTapCount];
    int32_t filterKind[kTapCount] = {};
    float filterOn[kTapCount] = {};
    Lanes8 filterQ{};
    Lanes8 filterGain{};
    Lanes8 filterGainRoot{};  // sqrt(2 x filterGain)
    Lanes8 filterWet{};       // 1 when the tap's filter is on
    Lanes8 filterDry{};       // 1 when it is off

    // ---- Audio thread ----
    Lanes8 filterGainSmoothed{};
    Lanes8 filterGainRootSmoothed{};
    Lanes8 filterState[kFilterStateSlots]{};
    // Each lane's kind weights and 1 / Q, renewed when its kind or Q differs from these.
    int32_t rowKind[kTapCount];
    Lanes8 rowQ{};
    Lanes8 rowInvQ{};
    Lanes8 row[kFilterRowTerms]{};
    // Each lane's polynomials and the glided gain and root they were made with: renewed when
    // either has moved (or the kind or Q), kept while they stand still.
    Lanes8 polynomialGain{};
    Lanes8 polynomialRoot{};
    Lanes8 polynomial[kFilterPolynomialTerms]{};
    // The coefficients last evaluated and the tangent they were evaluated at: kept while the
    // tangent and the polynomials of every lane of the run stand still.
    Lanes8 coefficientTan{};
    Lanes8 coefficient[kBiquadCoefficients]{};
};

// One tap's history, both channels (type change, filter switch).
void clearTapFilter(TapFilterState& state, int tap) noexcept;

// Every tap's history (suspend, reinitialisation).
void resetTapFilters(TapFilterState& state) noexcept;

}  // namespace tapestrine::dsp
