// The tap filters' biquad for a run of lanes (one tap on Scalar, four on Vec4): each lane's
// coefficients for its kind from the tangent table, and one step of the filter.
//
// Every kind is one form in K = tan(pi fc / rate), read from biquadTanTable at the glided cutoff:
//     numerator   nA K^2 + nB K + nC        denominator   dA K^2 + dB K + dC
//     b0 = (nA K^2 + nB K + nC) / n    b1 = 2 (nA K^2 - nC) / n    b2 = (nA K^2 - nB K + nC) / n
//     a1 = 2 (dA K^2 - dC) / n         a2 = (dA K^2 - dB K + dC) / n,   n = dA K^2 + dB K + dC
// where nA, nC, dA and dC are each 0, 1 or g, and nB and dB each 0, 1/Q, g/Q or h; g is the
// glided gain and h its glided root sqrt(2 g). The high-pass, band-pass and high-shelf rows are
// the reciprocal (1/K) forms multiplied through by K^2, so one tangent and one division serve
// every kind. Each lane weighs the terms by its kind's row (0 or 1, so the weighing is exact): the vector loop
// has no branch per tap. The weighing happens when a kind, Q, gain or root moves, giving each
// lane its two polynomials in K; a sample evaluates them at the tangent of the glided cutoff
// whenever that has moved (every sample while the cutoff is modulated).
//
// Header only, inlined into the block processors on the audio thread. noexcept, allocation-free,
// no transcendental maths; the tangent table's index is clamped, so no cutoff leaves it.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "effect/dsp/force_inline.h"
#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

struct FilterKindRow {
    float w[kFilterRowTerms];
};

// Terms: K^2, gK^2, K/Q, gK/Q, hK, 1, g of the numerator, then the same of the denominator.
constexpr FilterKindRow kFilterKindRows[kFilterKindCount] = {
    // numerator                denominator
    {{1, 0, 0, 0, 0, 0, 0, /**/ 1, 0, 1, 0, 0, 1, 0}},  // LPF        K^2            / (K^2 + K/Q + 1)
    {{0, 0, 0, 1, 0, 0, 0, /**/ 1, 0, 1, 0, 0, 1, 0}},  // BPF        gK/Q           / (K^2 + K/Q + 1)
    {{0, 0, 0, 0, 0, 1, 0, /**/ 1, 0, 1, 0, 0, 1, 0}},  // HPF        1              / (K^2 + K/Q + 1)
    {{1, 0, 1, 0, 0, 1, 0, /**/ 1, 0, 0, 1, 0, 1, 0}},  // PEAK cut   (K^2 + K/Q + 1) / (K^2 + gK/Q + 1)
    {{1, 0, 0, 1, 0, 1, 0, /**/ 1, 0, 1, 0, 0, 1, 0}},  // PEAK boost (K^2 + gK/Q + 1) / (K^2 + K/Q + 1)
    {{0, 1, 0, 0, 1, 1, 0, /**/ 1, 0, 1, 0, 0, 1, 0}},  // LSHB       (gK^2 + hK + 1) / (K^2 + K/Q + 1)
    {{1, 0, 1, 0, 0, 1, 0, /**/ 0, 1, 0, 0, 1, 1, 0}},  // LSHC       (K^2 + K/Q + 1) / (gK^2 + hK + 1)
    {{1, 0, 0, 0, 1, 0, 1, /**/ 1, 0, 1, 0, 0, 1, 0}},  // HSHB       (K^2 + hK + g) / (K^2 + K/Q + 1)
    {{1, 0, 1, 0, 0, 1, 0, /**/ 1, 0, 0, 0, 1, 0, 1}},  // HSHC       (K^2 + K/Q + 1) / (K^2 + hK + g)
};

template <typename Lane>
struct Biquad {
    Lane b0, b1, b2, a1, a2;
};

// The run's ints all equal: one compare for four lanes.
template <typename Lane>
inline bool sameInts(const int32_t* a, const int32_t* b) noexcept {
    if constexpr (Lane::kWidth == 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(x, y)) == 0xffff;
    } else {
        return *a == *b;
    }
}

// Renews the weights and 1 / Q of each lane whose kind or Q changed (a kind outside the list
// counts as LPF); true when any lane changed.
template <typename Lane>
TAPESTRINE_FORCE_INLINE bool refreshFilterRows(TapFilterState& f, int lane0) noexcept {
    if (sameInts<Lane>(f.filterKind + lane0, f.rowKind + lane0) &&
        allEqual(Lane::load(f.filterQ.data() + lane0), Lane::load(f.rowQ.data() + lane0)))
        return false;
    bool changed = false;
    for (int j = lane0; j < lane0 + Lane::kWidth; ++j) {
        const size_t lane = static_cast<size_t>(j);
        const int32_t kind = f.filterKind[j];
        const float q = f.filterQ[lane];
        if (kind == f.rowKind[j] && q == f.rowQ[lane]) continue;
        const FilterKindRow& row = kFilterKindRows[kind >= 0 && kind < kFilterKindCount ? kind : kKindLpf];
        for (int t = 0; t < kFilterRowTerms; ++t) f.row[t][lane] = row.w[t];
        f.rowKind[j] = kind;
        f.rowQ[lane] = q;
        f.rowInvQ[lane] = 1.0f / q;
        changed = true;
    }
    return changed;
}

template <typename Lane>
struct FilterPolynomials {
    Lane nA, nB, nC, dA, dB, dC;
};

// The numerator and denominator polynomials in K of one kind's row: w(term) is the row's weight of
// each term, invQ the reciprocal of Q, g the gain and h its root. The master feedback filter's
// biquads use the same rows.
template <typename Lane, typename Weights>
inline FilterPolynomials<Lane> polynomialsOfRow(const Weights& w, Lane invQ, Lane g, Lane h) noexcept {
    const Lane gq = g * invQ;
    return {w(kNumK2) + w(kNumK2g) * g, w(kNumKq) * invQ + w(kNumKqg) * gq + w(kNumKh) * h, w(kNum1) + w(kNum1g) * g,
            w(kDenK2) + w(kDenK2g) * g, w(kDenKq) * invQ + w(kDenKqg) * gq + w(kDenKh) * h, w(kDen1) + w(kDen1g) * g};
}

// The coefficients of polynomials p at the tangent k.
template <typename Lane>
inline Biquad<Lane> biquadAt(const FilterPolynomials<Lane>& p, Lane k) noexcept {
    const Lane k2 = k * k;
    const Lane nA = p.nA * k2;
    const Lane nB = p.nB * k;
    const Lane nC = p.nC;
    const Lane dA = p.dA * k2;
    const Lane dB = p.dB * k;
    const Lane dC = p.dC;
    const Lane two = Lane::broadcast(2.0f);
    const Lane inv = Lane::broadcast(1.0f) / (dA + dB + dC);
    return {(nA + nB + nC) * inv, two * (nA - nC) * inv, (nA - nB + nC) * inv, two * (dA - dC) * inv,
            (dA - dB + dC) * inv};
}

// Each lane's numerator and denominator polynomials in K from its kind's row, Q, gain and root.
// Made again only when one of those has moved in some lane of the run (true then): while the
// cutoff alone is modulated, a sample costs the tangent and the evaluation in tapBiquad.
template <typename Lane>
TAPESTRINE_FORCE_INLINE bool refreshFilterPolynomials(TapFilterState& f, int lane0, Lane g, Lane h) noexcept {
    const auto lanes = [lane0](Lanes8& block) { return block.data() + lane0; };
    const bool rowsChanged = refreshFilterRows<Lane>(f, lane0);
    if (!rowsChanged && allEqual(g, Lane::load(lanes(f.polynomialGain))) &&
        allEqual(h, Lane::load(lanes(f.polynomialRoot))))
        return false;
    const FilterPolynomials<Lane> p = polynomialsOfRow<Lane>([&](int term) { return Lane::load(lanes(f.row[term])); },
                                                             Lane::load(lanes(f.rowInvQ)), g, h);
    p.nA.store(lanes(f.polynomial[kNA]));
    p.nB.store(lanes(f.polynomial[kNB]));
    p.nC.store(lanes(f.polynomial[kNC]));
    p.dA.store(lanes(f.polynomial[kDA]));
    p.dB.store(lanes(f.polynomial[kDB]));
    p.dC.store(lanes(f.polynomial[kDC]));
    g.store(lanes(f.polynomialGain));
    h.store(lanes(f.polynomialRoot));
    return true;
}

// The coefficients of each lane's kind at the glided cutoff, gain and root; those of the last
// sample while neither the tangent nor the polynomials have moved in any lane of the run (the
// same values again).
// polynomialsCurrent: the caller knows the polynomials were renewed for this kind, Q, gain and
// root already (an earlier sample of a block whose glides stand still).
template <typename Lane>
TAPESTRINE_FORCE_INLINE Biquad<Lane> tapBiquad(TapFilterState& f, int lane0, Lane cutoffHz, const float* tanTable,
                                               bool polynomialsCurrent = false) noexcept {
    const auto lanes = [lane0](Lanes8& block) { return block.data() + lane0; };
    const bool renewed =
        !polynomialsCurrent && refreshFilterPolynomials(f, lane0, Lane::load(lanes(f.filterGainSmoothed)),
                                                        Lane::load(lanes(f.filterGainRootSmoothed)));
    // Keyed on the tangent itself, not the cutoff: a table filled for another rate is seen at once.
    const Lane k = tableAt(tanTable, kFilterTableEntries - 1, cutoffHz * Lane::broadcast(kBiquadTableScale));
    const auto c = [&](int term) { return Lane::load(lanes(f.coefficient[term])); };
    if (!renewed && allEqual(k, Lane::load(lanes(f.coefficientTan)))) return {c(kB0), c(kB1), c(kB2), c(kA1), c(kA2)};

    const auto p = [&](int term) { return Lane::load(lanes(f.polynomial[term])); };
    const Biquad<Lane> b = biquadAt<Lane>({p(kNA), p(kNB), p(kNC), p(kDA), p(kDB), p(kDC)}, k);
    k.store(lanes(f.coefficientTan));
    b.b0.store(lanes(f.coefficient[kB0]));
    b.b1.store(lanes(f.coefficient[kB1]));
    b.b2.store(lanes(f.coefficient[kB2]));
    b.a1.store(lanes(f.coefficient[kA1]));
    b.a2.store(lanes(f.coefficient[kA2]));
    return b;
}

// Direct form I: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 on the history at x1, x2, y1, y2.
template <typename Lane>
inline Lane stepBiquad(float* x1, float* x2, float* y1, float* y2, const Biquad<Lane>& c, Lane x) noexcept {
    const Lane px1 = Lane::load(x1);
    const Lane py1 = Lane::load(y1);
    const Lane y = c.b0 * x + c.b1 * px1 + c.b2 * Lane::load(x2) - c.a1 * py1 - c.a2 * Lane::load(y2);
    px1.store(x2);
    x.store(x1);
    py1.store(y2);
    y.store(y1);
    return y;
}

// The tap biquad on the history slots from first (kX1Left or kX1Right).
template <typename Lane>
inline Lane runBiquad(TapFilterState& f, int first, int lane0, const Biquad<Lane>& c, Lane x) noexcept {
    return stepBiquad(f.filterState[first].data() + lane0, f.filterState[first + 1].data() + lane0,
                      f.filterState[first + 2].data() + lane0, f.filterState[first + 3].data() + lane0, c, x);
}

}  // namespace tapestrine::dsp
