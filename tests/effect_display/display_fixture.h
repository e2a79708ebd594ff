// Helpers for the display tests: a display context as the effect fills it at 44100 Hz, and the
// text of a parameter written into a guarded buffer, so a test also sees any byte written past
// the display text's kParameterDisplayBytes. Test code only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "effect/parameter_display.h"
#include "tests/support/guarded_text.h"

namespace tapestrine::effect::test {

inline constexpr float kNumerators[] = {1, 2, 3, 4, 8};
inline constexpr float kDenominators[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 96};

inline DisplayContext contextAt44100(float feedbackMode = 0.0f) {
    return {352800, 44100.0f, feedbackMode, kNumerators, kDenominators};
}

// The text `write` leaves in a guarded display text buffer.
template <typename Write>
std::string guardedText(Write write) {
    return tapestrine::test::writeGuarded(kParameterDisplayBytes, write);
}

inline std::string displayOf(int32_t index, float value, const DisplayContext& context = contextAt44100()) {
    return guardedText([&](char* t) { formatParameterDisplay(index, value, context, t); });
}

}  // namespace tapestrine::effect::test
