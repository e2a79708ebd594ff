// Scalar: one float behind the same operations as Vec4 (simd4.h), so a stage written for a lane type
// runs on one tap at a time as well as on four. The scalar form is the reference the four-lane form
// is tested against: the operations are the same IEEE single-precision steps in the same order, so
// both give the same bits.
//
// Header only; any thread; noexcept, allocation-free.
#pragma once

#include <cmath>

namespace tapestrine::dsp {

struct Scalar {
    static constexpr int kWidth = 1;
    float v;

    static Scalar load(const float* p) noexcept { return {*p}; }
    static Scalar broadcast(float x) noexcept { return {x}; }
    static Scalar zero() noexcept { return {0.0f}; }
    void store(float* p) const noexcept { *p = v; }
    float first() const noexcept { return v; }

    friend Scalar operator+(Scalar a, Scalar b) noexcept { return {a.v + b.v}; }
    friend Scalar operator-(Scalar a, Scalar b) noexcept { return {a.v - b.v}; }
    friend Scalar operator*(Scalar a, Scalar b) noexcept { return {a.v * b.v}; }
    friend Scalar operator/(Scalar a, Scalar b) noexcept { return {a.v / b.v}; }
    Scalar& operator+=(Scalar b) noexcept { return *this = *this + b; }
};

// As the SSE minimum and maximum: where a is NaN, b is taken.
inline Scalar min(Scalar a, Scalar b) noexcept {
    return {a.v < b.v ? a.v : b.v};
}
inline Scalar max(Scalar a, Scalar b) noexcept {
    return {a.v > b.v ? a.v : b.v};
}
inline Scalar clamp(Scalar x, Scalar lo, Scalar hi) noexcept {
    return min(max(x, lo), hi);
}
inline Scalar abs(Scalar x) noexcept {
    return {std::fabs(x.v)};
}

// then where cond is not 0.0 (NaN included), otherwise where it is 0.0.
inline Scalar selectNonZero(Scalar cond, Scalar then, Scalar otherwise) noexcept {
    return cond.v != 0.0f ? then : otherwise;
}

// Whole-run tests, as for Vec4: not 0.0 (NaN counts as not 0); equal (NaN equals nothing).
inline bool anyNonZero(Scalar x) noexcept {
    return x.v != 0.0f;
}
inline bool allEqual(Scalar a, Scalar b) noexcept {
    return a.v == b.v;
}

}  // namespace tapestrine::dsp
