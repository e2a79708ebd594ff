// One set of operations over the two lane types of the engine, so that a stage written once as a
// template runs on float (one tap: the reference form, used by the tests) and on Vec4 (four taps
// at once: the block processors) with the same arithmetic, bit for bit.
//
// LaneTraits<T> loads, stores, broadcasts and compares a run of ints; min, max, clamp, abs and selectNonZero follow the
// SSE instructions' rules on float too (where a is NaN, min and max take b); anyNonZero and
// allEqual test a whole run of lanes at once, so that a stage can skip work no lane of the run
// needs; and tableAt reads a lookup table at a truncated, clamped index: whatever the value (NaN
// and infinities included), the index stays inside the table.
//
// Header only. Any thread; noexcept, allocation-free. Vector loads and stores need 16-byte
// aligned memory.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

template <typename T>
struct LaneTraits;

template <>
struct LaneTraits<float> {
    static constexpr int kWidth = 1;
    static float load(const float* p) noexcept { return *p; }
    static void store(float x, float* p) noexcept { *p = x; }
    static float broadcast(float x) noexcept { return x; }
    static bool sameInts(const int32_t* a, const int32_t* b) noexcept { return *a == *b; }
};

template <>
struct LaneTraits<Vec4> {
    static constexpr int kWidth = 4;
    static Vec4 load(const float* aligned) noexcept { return Vec4::load(aligned); }
    static void store(Vec4 x, float* aligned) noexcept { x.store(aligned); }
    static Vec4 broadcast(float x) noexcept { return Vec4::broadcast(x); }
    // Four ints each, any alignment.
    static bool sameInts(const int32_t* a, const int32_t* b) noexcept {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(x, y)) == 0xffff;
    }
};

inline float min(float a, float b) noexcept {
    return a < b ? a : b;
}
inline float max(float a, float b) noexcept {
    return a > b ? a : b;
}
inline float clamp(float x, float lo, float hi) noexcept {
    return min(max(x, lo), hi);
}
inline float abs(float x) noexcept {
    return std::fabs(x);
}
inline float selectNonZero(float cond, float then, float otherwise) noexcept {
    return cond != 0.0f ? then : otherwise;
}

// Whole-run tests: any lane not 0.0 (NaN counts as not 0), every lane equal (NaN equals nothing).
inline bool anyNonZero(float x) noexcept {
    return x != 0.0f;
}
inline bool anyNonZero(Vec4 x) noexcept {
    return _mm_movemask_ps(_mm_cmpneq_ps(x.v, _mm_setzero_ps())) != 0;
}
inline bool allEqual(float a, float b) noexcept {
    return a == b;
}
inline bool allEqual(Vec4 a, Vec4 b) noexcept {
    return _mm_movemask_ps(_mm_cmpeq_ps(a.v, b.v)) == 0xf;
}

// table[trunc(x)] with x first clamped to 0..last; NaN reads entry 0.
inline float tableAt(const float* table, int32_t last, float x) noexcept {
    return table[static_cast<int32_t>(clamp(x, 0.0f, static_cast<float>(last)))];
}
inline Vec4 tableAt(const float* table, int32_t last, Vec4 x) noexcept {
    const Vec4 at = clamp(x, Vec4::zero(), Vec4::broadcast(static_cast<float>(last)));
    alignas(16) int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(at.v));
    return Vec4::lanes(table[index[0]], table[index[1]], table[index[2]], table[index[3]]);
}

}  // namespace tapestrine::dsp
