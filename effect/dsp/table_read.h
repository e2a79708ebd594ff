// Reads of the engine's lookup tables at a computed index: the value is truncated towards zero after
// it is clamped to the table, so whatever the value (NaN and infinities included) the read stays
// inside the table; NaN reads entry 0. One form for a plain float (the modulation sources) and one
// for each lane type (the tap stages), all with the SSE minimum's and maximum's rules, so the
// scalar and four-lane forms read the same entries.
//
// Header only. Any thread; noexcept, allocation-free.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "effect/dsp/scalar_lane.h"
#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

// table[trunc(x)] with x first clamped to 0..last.
inline float tableAt(const float* table, int32_t last, float x) noexcept {
    const float lo = x > 0.0f ? x : 0.0f;  // NaN gives 0
    const float at = lo < static_cast<float>(last) ? lo : static_cast<float>(last);
    return table[static_cast<int32_t>(at)];
}
inline Scalar tableAt(const float* table, int32_t last, Scalar x) noexcept {
    return {tableAt(table, last, x.v)};
}
inline Vec4 tableAt(const float* table, int32_t last, Vec4 x) noexcept {
    const Vec4 at = clamp(x, Vec4::zero(), Vec4::broadcast(static_cast<float>(last)));
    alignas(16) int32_t index[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(at.v));
    return Vec4::lanes(table[index[0]], table[index[1]], table[index[2]], table[index[3]]);
}

}  // namespace tapestrine::dsp
