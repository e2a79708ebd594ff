// Vec4: four float lanes in one SSE register, with the few operators the block processors need.
// A lane is one tap of a group of four (or one of the four level / meter lanes), so the per-sample
// stages read like scalar code while each operation serves four taps.
//
// Header only. Any thread; every operation is noexcept, allocation-free and exact IEEE single
// precision (no fused multiply-add: the project builds with -ffp-contract=off), so a result does
// not depend on how many groups a processor runs. Loads and stores need 16-byte aligned memory.
#pragma once

#include <emmintrin.h>

namespace tapestrine::dsp {

struct Vec4 {
    static constexpr int kWidth = 4;
    __m128 v;

    static Vec4 load(const float* aligned) noexcept { return {_mm_load_ps(aligned)}; }
    static Vec4 broadcast(float x) noexcept { return {_mm_set1_ps(x)}; }
    static Vec4 lanes(float a, float b, float c, float d) noexcept { return {_mm_setr_ps(a, b, c, d)}; }
    static Vec4 zero() noexcept { return {_mm_setzero_ps()}; }

    void store(float* aligned) const noexcept { _mm_store_ps(aligned, v); }
    float first() const noexcept { return _mm_cvtss_f32(v); }

    friend Vec4 operator+(Vec4 a, Vec4 b) noexcept { return {_mm_add_ps(a.v, b.v)}; }
    friend Vec4 operator-(Vec4 a, Vec4 b) noexcept { return {_mm_sub_ps(a.v, b.v)}; }
    friend Vec4 operator*(Vec4 a, Vec4 b) noexcept { return {_mm_mul_ps(a.v, b.v)}; }
    friend Vec4 operator/(Vec4 a, Vec4 b) noexcept { return {_mm_div_ps(a.v, b.v)}; }
    Vec4& operator+=(Vec4 b) noexcept { return *this = *this + b; }
};

// Lane-wise minimum and maximum; where a lane of a is NaN the lane of b is taken.
inline Vec4 min(Vec4 a, Vec4 b) noexcept {
    return {_mm_min_ps(a.v, b.v)};
}
inline Vec4 max(Vec4 a, Vec4 b) noexcept {
    return {_mm_max_ps(a.v, b.v)};
}
inline Vec4 clamp(Vec4 x, Vec4 lo, Vec4 hi) noexcept {
    return min(max(x, lo), hi);
}
inline Vec4 abs(Vec4 x) noexcept {
    return {_mm_andnot_ps(_mm_set1_ps(-0.0f), x.v)};
}

// Lane-wise choice: then where cond is not 0.0 (NaN included), otherwise where it is 0.0.
inline Vec4 selectNonZero(Vec4 cond, Vec4 then, Vec4 otherwise) noexcept {
    const __m128 mask = _mm_cmpneq_ps(cond.v, _mm_setzero_ps());
    return {_mm_or_ps(_mm_and_ps(mask, then.v), _mm_andnot_ps(mask, otherwise.v))};
}

// Whole-run tests, so that a stage can pass over work no lane needs: any lane not 0.0 (NaN counts
// as not 0); every lane equal (NaN equals nothing).
inline bool anyNonZero(Vec4 x) noexcept {
    return _mm_movemask_ps(_mm_cmpneq_ps(x.v, _mm_setzero_ps())) != 0;
}
inline bool allEqual(Vec4 a, Vec4 b) noexcept {
    return _mm_movemask_ps(_mm_cmpeq_ps(a.v, b.v)) == 0xf;
}
// Every lane the same bits (so 0.0 and -0.0 differ, and a NaN matches the same NaN).
inline bool sameBits(Vec4 a, Vec4 b) noexcept {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a.v), _mm_castps_si128(b.v))) == 0xffff;
}

// Sum of the four lanes as ((0 + 1) + (2 + 3)): one fixed order, so sums agree bit for bit
// wherever the same lanes are summed.
inline float sumLanes(Vec4 x) noexcept {
    const __m128 pairs = _mm_add_ps(x.v, _mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

// Every lane := lane i of x.
template <int i>
inline Vec4 broadcastLane(Vec4 x) noexcept {
    static_assert(i >= 0 && i < 4, "a lane of four");
    return {_mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(i, i, i, i))};
}

// Sums of neighbouring lanes: (0 + 1, 2 + 3, 0 + 1, 2 + 3), in plain SSE2.
inline Vec4 pairSums(Vec4 x) noexcept {
    const __m128 even = _mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 odd = _mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(3, 1, 3, 1));
    return {_mm_add_ps(even, odd)};
}

}  // namespace tapestrine::dsp
