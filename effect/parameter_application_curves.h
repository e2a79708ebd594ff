// The parameter curves: how a normalised value becomes a gain, a width pair, a balance pair, a
// cutoff, a filter Q or gain, a drive shape or a feedback filter Q. Evaluated once per change by
// the parameter rules, never per sample.
//
// Pure inline functions of their arguments (no engine, no host): any thread, noexcept, no
// allocation. Inputs are expected already clamped to 0..1 by the caller.
#pragma once

#include <cmath>
#include <cstdint>

namespace tapestrine::effect {

// Input, Output and tap gains: 4 v^2 (0.5 is unity, 1.0 is +12 dB).
inline float levelGain(float v) noexcept {
    return 4.0f * v * v;
}

// Width as a mid and a side coefficient: -6 dB mid and +-6 dB side at both ends, mid 1 with side
// -1 and +1 at 0.125 and 0.875, mono (side 0) at exactly 0.5. Above 1.0 nothing changes.
struct WidthPair {
    float mid;
    float side;
};
inline WidthPair widthFor(float v, WidthPair previous) noexcept {
    if (v == 0.5f) return {1.0f, 0.0f};
    if (v <= 0.125f) return {3.990504f * v + 0.501187f, 7.962096f * v - 1.995262f};
    if (v < 0.875f) return {1.0f, 2.6666667f * v - 1.3333334f};
    if (v <= 1.0f) return {4.4916911f - 3.990504f * v, 7.962096f * v - 5.966834f};
    return previous;
}

// Pan as two balance factors (left, right): 2v and 1 left of the centre, 1 and 2 - 2v right of it.
struct BalancePair {
    float a;
    float b;
};
inline BalancePair balanceFor(float v) noexcept {
    if (v < 0.5f) return {2.0f * v, 1.0f};
    return {1.0f, 2.0f - 2.0f * v};
}

// Cutoff 20 Hz .. 20 kHz: 20 x 2^(9.965784 v).
inline float cutoffHzFor(float v) noexcept {
    return 20.0f * std::pow(2.0f, 9.965784f * v);
}

// Filter Q from a resonance value: the band-pass and peak cut curve (43 dB span) or the others
// (27 dB span), both starting at -3 dB.
inline float filterQWide(float reso) noexcept {
    return std::pow(10.0f, (43.0f * reso - 3.0f) / 20.0f);
}
inline float filterQNarrow(float reso) noexcept {
    return std::pow(10.0f, (27.0f * reso - 3.0f) / 20.0f);
}

inline float dbToGain(float db) noexcept {
    return std::pow(10.0f, db / 20.0f);
}

// Boost curves (BPF, LSHB, HSHB) and cut curves (LSHC, HSHC) in dB, +-18 dB.
inline float boostDb(float v) noexcept {
    return 36.0f * v - 18.0f;
}
inline float cutDb(float v) noexcept {
    return 18.0f - 36.0f * v;
}

// The gain root the filters use: sqrt(2 g).
inline float gainRoot(float gain) noexcept {
    return std::sqrt(2.0f * gain);
}

// Drive shape: 100 at 0, 1 at 0.5, 0.1 at 1.
inline float driveShapeFor(float v) noexcept {
    return v <= 0.5f ? std::pow(10.0f, 2.0f - 4.0f * v) : std::pow(10.0f, 1.0f - 2.0f * v);
}

// Q of the master feedback filter for its type: 0-2 state-variable, 3 and 5 biquad low and high
// pass, 4 biquad band pass. Any other type (stale) keeps the previous Q.
inline float feedbackFilterQ(int32_t type, float reso, float previous) noexcept {
    switch (type) {
        case 0:
        case 1:
        case 2:
            return 0.2512f + 1.7488f * (1.0f - std::pow(reso, 0.25f));
        case 3:
        case 5:
            return std::pow(10.0f, (15.0f * reso - 3.0f) / 20.0f);
        case 4:
            return std::pow(10.0f, (27.0f * reso - 3.0f) / 20.0f);
        default:
            return previous;
    }
}

}  // namespace tapestrine::effect
