// A 15-bit pseudo-random generator of the classic linear congruential kind (multiplier 214013,
// increment 2531011, bits 16-30 of the state): values 0..32767. Each LFO owns one, so renders
// repeat exactly from the same seed and two instances never draw from each other's sequence.
//
// Header only; noexcept, no allocation. Not shared between threads: its owner's thread draws.
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

class Random15 {
public:
    static constexpr uint32_t kSeed = 1;
    static constexpr int32_t kMax = 32767;

    void seed(uint32_t value) noexcept { state_ = value; }
    int32_t next() noexcept {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7fffu);
    }

private:
    uint32_t state_ = kSeed;
};

}  // namespace tapestrine::dsp
