// Aligned lane storage for the engine's vector blocks: four floats (one SSE register) or eight
// floats (taps 1-4 in the first four lanes, taps 5-8 in the second four).
//
// Plain data: readable by index from any thread, loadable as one or two aligned 16-byte vectors
// by the block processors. Nothing here allocates.
#pragma once

#include <cstddef>

namespace tapestrine::dsp {

struct alignas(16) Lanes4 {
    float v[4];

    float& operator[](std::size_t i) noexcept { return v[i]; }
    const float& operator[](std::size_t i) const noexcept { return v[i]; }
    float* data() noexcept { return v; }
    const float* data() const noexcept { return v; }
    void fill(float x) noexcept {
        for (float& lane : v) lane = x;
    }
};

struct alignas(16) Lanes8 {
    float v[8];

    float& operator[](std::size_t i) noexcept { return v[i]; }
    const float& operator[](std::size_t i) const noexcept { return v[i]; }
    float* data() noexcept { return v; }
    const float* data() const noexcept { return v; }
    // Lanes of one group of four taps: 0 for taps 1-4, 1 for taps 5-8.
    float* group(std::size_t g) noexcept { return v + 4 * g; }
    const float* group(std::size_t g) const noexcept { return v + 4 * g; }
    void fill(float x) noexcept {
        for (float& lane : v) lane = x;
    }
};

// Blocks with every lane at one value, for start values.
constexpr Lanes4 filledLanes4(float x) noexcept {
    return Lanes4{{x, x, x, x}};
}
constexpr Lanes8 filledLanes8(float x) noexcept {
    return Lanes8{{x, x, x, x, x, x, x, x}};
}

static_assert(sizeof(Lanes4) == 16 && alignof(Lanes4) == 16, "one SSE register");
static_assert(sizeof(Lanes8) == 32 && alignof(Lanes8) == 16, "two SSE registers");

}  // namespace tapestrine::dsp
