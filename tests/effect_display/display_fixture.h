// Helpers for the display tests: a display context as the effect fills it at 44100 Hz, and the
// text of a parameter written into a guarded buffer, so a test also sees any byte written past
// the display text's kParameterDisplayBytes. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effect/parameter_display.h"

namespace tapestrine::effect::test {

inline constexpr float kNumerators[] = {1, 2, 3, 4, 8};
inline constexpr float kDenominators[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 96};

inline DisplayContext contextAt44100(float feedbackMode = 0.0f) {
    return {352800, 44100.0f, feedbackMode, kNumerators, kDenominators};
}

// Runs `write` on a buffer full of '#' and returns the text; fails the test when the text or its
// NUL reach past kParameterDisplayBytes or anything is written after them.
template <typename Write>
std::string guardedText(Write write) {
    char buffer[64];
    std::memset(buffer, '#', sizeof(buffer));
    write(buffer);
    const void* nul = std::memchr(buffer, 0, kParameterDisplayBytes);
    EXPECT_NE(nul, nullptr) << "no NUL within the display text's bytes";
    for (std::size_t i = kParameterDisplayBytes; i < sizeof(buffer); ++i) {
        if (buffer[i] != '#') {
            ADD_FAILURE() << "byte " << i << " written";
            break;
        }
    }
    return nul ? std::string(buffer) : std::string();
}

inline std::string displayOf(int32_t index, float value, const DisplayContext& context = contextAt44100()) {
    return guardedText([&](char* t) { formatParameterDisplay(index, value, context, t); });
}

}  // namespace tapestrine::effect::test
