// A float and a 32-bit number in one 64-bit word, for slots that hand a value and its tick or
// sequence number across threads in one atomic store, so a reader never pairs one post's value with
// another's number. Any thread; header only, allocates nothing.
#pragma once

#include <cstdint>
#include <cstring>

namespace tapestrine::os {

inline uint64_t packFloatWord(float value, uint32_t number) noexcept {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (uint64_t{bits} << 32) | number;
}

inline float floatOfWord(uint64_t word) noexcept {
    const auto bits = static_cast<uint32_t>(word >> 32);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline uint32_t numberOfWord(uint64_t word) noexcept {
    return static_cast<uint32_t>(word);
}

}  // namespace tapestrine::os
