// The tap chain's filter and drive for a run of lanes (one tap on float, four on Vec4): the
// filter gains' glide, the biquad coefficients of each lane's kind from the tangent table, and
// drive before the filter, the filter, the on/off mix, drive after the filter and the tap switch.
//
// Every kind is one form in K = tan(pi fc / rate), read from biquadTanTable at the glided cutoff:
//     numerator   nA K^2 + nB K + nC        denominator   dA K^2 + dB K + dC
//     b0 = (nA K^2 + nB K + nC) / n    b1 = 2 (nA K^2 - nC) / n    b2 = (nA K^2 - nB K + nC) / n
//     a1 = 2 (dA K^2 - dC) / n         a2 = (dA K^2 - dB K + dC) / n,   n = dA K^2 + dB K + dC
// where each of nA..dC is 0, 1, g, h (times K) or 1/Q or g/Q (times K), g the glided gain and h
// its glided root sqrt(2 g). The high-pass, band-pass and high-shelf rows are the reciprocal
// (1/K) forms multiplied through by K^2, so one tangent and one division serve every kind. Each
// lane weighs the terms by its kind's row (0 or 1, so the weighing is exact): the vector loop
// has no branch per tap.
//
// Header only, inlined into the block processors on the audio thread. noexcept, allocation-free,
// no transcendental maths; the tangent table's index is clamped, so no cutoff leaves it.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/lane_ops.h"
#include "effect/dsp/tap_drive.h"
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

template <typename T>
struct Biquad {
    T b0, b1, b2, a1, a2;
};

template <typename T>
struct StereoLanes {
    T left;
    T right;
};

// The filter gains and their roots glide towards their targets (7.5 Hz one-pole).
template <typename T>
inline void glideTapFilterGains(TapFilterState& f, int lane0, T slowGain, T slowPole) noexcept {
    using L = LaneTraits<T>;
    const T g =
        slowGain * L::load(f.filterGain.data() + lane0) + slowPole * L::load(f.filterGainSmoothed.data() + lane0);
    const T h = slowGain * L::load(f.filterGainRoot.data() + lane0) +
                slowPole * L::load(f.filterGainRootSmoothed.data() + lane0);
    L::store(g, f.filterGainSmoothed.data() + lane0);
    L::store(h, f.filterGainRootSmoothed.data() + lane0);
}

// Renews the weights of each lane whose kind changed; a kind outside the list counts as LPF.
template <typename T>
inline void refreshFilterRows(TapFilterState& f, int lane0) noexcept {
    for (int j = lane0; j < lane0 + LaneTraits<T>::kWidth; ++j) {
        const int32_t kind = f.filterKind[j];
        if (kind == f.rowKind[j]) continue;
        const FilterKindRow& row = kFilterKindRows[kind >= 0 && kind < kFilterKindCount ? kind : kKindLpf];
        for (int t = 0; t < kFilterRowTerms; ++t) f.row[t][static_cast<size_t>(j)] = row.w[t];
        f.rowKind[j] = kind;
    }
}

// The coefficients of one kind's row at the tangent k: w(term) is the row's weight of each term,
// q the Q, g the gain and h its root. The master feedback filter's biquads use the same rows.
template <typename T, typename Weights>
inline Biquad<T> biquadFromRow(const Weights& w, T k, T q, T g, T h) noexcept {
    using L = LaneTraits<T>;
    const T one = L::broadcast(1.0f);
    const T two = L::broadcast(2.0f);

    const T k2 = k * k;
    const T kq = k / q;
    const T gk2 = g * k2;
    const T gkq = g * kq;
    const T hk = h * k;

    const T nA = w(kNumK2) * k2 + w(kNumK2g) * gk2;
    const T nB = w(kNumKq) * kq + w(kNumKqg) * gkq + w(kNumKh) * hk;
    const T nC = w(kNum1) + w(kNum1g) * g;
    const T dA = w(kDenK2) * k2 + w(kDenK2g) * gk2;
    const T dB = w(kDenKq) * kq + w(kDenKqg) * gkq + w(kDenKh) * hk;
    const T dC = w(kDen1) + w(kDen1g) * g;

    const T inv = one / (dA + dB + dC);
    return {(nA + nB + nC) * inv, two * (nA - nC) * inv, (nA - nB + nC) * inv, two * (dA - dC) * inv,
            (dA - dB + dC) * inv};
}

template <typename T>
inline Biquad<T> tapBiquad(const TapFilterState& f, int lane0, T cutoffHz, const float* tanTable) noexcept {
    using L = LaneTraits<T>;
    const T k = tableAt(tanTable, kFilterTableEntries - 1, cutoffHz * L::broadcast(kBiquadTableScale));
    return biquadFromRow<T>([&](int term) { return L::load(f.row[term].data() + lane0); }, k,
                            L::load(f.filterQ.data() + lane0), L::load(f.filterGainSmoothed.data() + lane0),
                            L::load(f.filterGainRootSmoothed.data() + lane0));
}

// Direct form I: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 on the history at x1, x2, y1, y2.
template <typename T>
inline T stepBiquad(float* x1, float* x2, float* y1, float* y2, const Biquad<T>& c, T x) noexcept {
    using L = LaneTraits<T>;
    const T px1 = L::load(x1);
    const T py1 = L::load(y1);
    const T y = c.b0 * x + c.b1 * px1 + c.b2 * L::load(x2) - c.a1 * py1 - c.a2 * L::load(y2);
    L::store(px1, x2);
    L::store(x, x1);
    L::store(py1, y2);
    L::store(y, y1);
    return y;
}

// The tap biquad on the history slots from first (kX1Left or kX1Right).
template <typename T>
inline T runBiquad(TapFilterState& f, int first, int lane0, const Biquad<T>& c, T x) noexcept {
    return stepBiquad(f.filterState[first].data() + lane0, f.filterState[first + 1].data() + lane0,
                      f.filterState[first + 2].data() + lane0, f.filterState[first + 3].data() + lane0, c, x);
}

// Drive before, filter (always running, its history always advancing), on/off mix, drive after,
// tap switch. in is the tap's signal after gain, width and balance; the result still goes
// through the tap's limit.
template <typename T>
inline StereoLanes<T> runTapFilterAndDrive(TapFilterState& f, const TapDriveState& d, int lane0, T cutoffHz,
                                           const float* tanTable, StereoLanes<T> in, T tapOn) noexcept {
    using L = LaneTraits<T>;
    refreshFilterRows<T>(f, lane0);
    const Biquad<T> c = tapBiquad(f, lane0, cutoffHz, tanTable);

    const T k = L::load(d.driveShape.data() + lane0);
    const T preWet = L::load(d.preDriveWet.data() + lane0);
    const T preDry = L::load(d.preDriveDry.data() + lane0);
    const T postWet = L::load(d.postDriveWet.data() + lane0);
    const T postDry = L::load(d.postDriveDry.data() + lane0);
    const T wet = L::load(f.filterWet.data() + lane0);
    const T dry = L::load(f.filterDry.data() + lane0);

    const auto chain = [&](int first, T u) {
        const T u1 = preDry * u + preWet * drive(u, k);
        const T u2 = dry * u1 + wet * runBiquad(f, first, lane0, c, u1);
        return (postDry * u2 + postWet * drive(u2, k)) * tapOn;
    };
    const T left = chain(kX1Left, in.left);
    const T right = chain(kX1Right, in.right);
    return {left, right};
}

}  // namespace tapestrine::dsp
