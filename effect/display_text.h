// DisplayText: a parameter display text built piece by piece in the caller's buffer, never
// longer than kParameterDisplayBytes with its NUL. The numbers it writes are those of the C
// runtime's "%d" and "%.1f", but always with a '.' whatever the host's locale is.
//
// Callers: the display rules (parameter_display*.cpp) on the thread that asks for a display text.
// No allocation, no locale, noexcept.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapestrine::effect {

// The display text buffer: the longest text ("Tapestrine") and its NUL.
constexpr std::size_t kParameterDisplayBytes = 11;

class DisplayText {
public:
    // Starts an empty text in `text`, which holds kParameterDisplayBytes bytes.
    explicit DisplayText(char* text) noexcept;

    // Appends as much of `piece` as fits.
    DisplayText& put(const char* piece) noexcept;
    // "%d" of value.
    DisplayText& putInt(int32_t value) noexcept;
    // "%.1f" of value: one decimal, rounded to nearest from the value's exact binary form, a tie
    // going to the even digit; a negative value that rounds to zero keeps its sign ("-0.0").
    DisplayText& putOneDecimal(float value) noexcept;

private:
    // Appends a whole number; one that does not fit in the room left fills it with '*', so a cut
    // number never reads as a different value.
    DisplayText& putNumber(const char* digits, std::size_t count) noexcept;

    char* text_;
    std::size_t length_ = 0;
};

}  // namespace tapestrine::effect
