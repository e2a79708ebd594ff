// The SSE control and status register (MXCSR): flush-to-zero and denormals-are-zero for the audio
// blocks, so denormal feedback tails do not slow the processor down.
//
// Callers: the audio thread around each processed block (ScopedMxcsrBits); noexcept, no system calls,
// no allocation. x86 and x86-64 only.
#pragma once

#include <xmmintrin.h>
#include <cstdint>

namespace tapestrine::os {

constexpr uint32_t kMxcsrFlushToZero = 0x8000;
constexpr uint32_t kMxcsrDenormalsAreZero = 0x0040;
constexpr uint32_t kMxcsrPrecisionMask = 0x0800;  // masks the precision (inexact) exception

inline uint32_t readMxcsr() noexcept {
    return _mm_getcsr();
}
inline void writeMxcsr(uint32_t value) noexcept {
    _mm_setcsr(value);
}

// Sets the given bits for the lifetime of the scope, then restores the register as it was, so the
// host's floating-point mode is untouched outside our block.
class ScopedMxcsrBits {
public:
    explicit ScopedMxcsrBits(uint32_t bits) noexcept : saved_(readMxcsr()) { writeMxcsr(saved_ | bits); }
    ~ScopedMxcsrBits() { writeMxcsr(saved_); }
    ScopedMxcsrBits(const ScopedMxcsrBits&) = delete;
    ScopedMxcsrBits& operator=(const ScopedMxcsrBits&) = delete;

private:
    uint32_t saved_;
};

}  // namespace tapestrine::os
