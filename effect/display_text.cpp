// DisplayText; see display_text.h. Digits are produced by hand rather than with snprintf, whose
// decimal point follows the locale that the host process may have set.
#include "effect/display_text.h"

#include <cmath>

namespace tapestrine::effect {
namespace {

constexpr std::size_t kLastByte = kParameterDisplayBytes - 1;

// Decimal digits of value into out (no terminator); returns their count.
std::size_t writeDigits(uint64_t value, char* out) noexcept {
    char reversed[20];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace

DisplayText::DisplayText(char* text) noexcept : text_(text) {
    text_[0] = '\0';
}

DisplayText& DisplayText::put(const char* piece) noexcept {
    while (*piece != '\0' && length_ < kLastByte) text_[length_++] = *piece++;
    text_[length_] = '\0';
    return *this;
}

DisplayText& DisplayText::putNumber(const char* digits, std::size_t count) noexcept {
    if (length_ + count > kLastByte) {
        while (length_ < kLastByte) text_[length_++] = '*';
        text_[length_] = '\0';
        return *this;
    }
    for (std::size_t i = 0; i < count; ++i) text_[length_++] = digits[i];
    text_[length_] = '\0';
    return *this;
}

DisplayText& DisplayText::putInt(int32_t value) noexcept {
    char out[12];
    std::size_t count = 0;
    int64_t wide = value;
    if (wide < 0) {
        out[count++] = '-';
        wide = -wide;
    }
    count += writeDigits(static_cast<uint64_t>(wide), out + count);
    return putNumber(out, count);
}

DisplayText& DisplayText::putOneDecimal(float value) noexcept {
    if (std::isnan(value)) return put("nan");
    char out[24];
    std::size_t count = 0;
    if (std::signbit(value)) out[count++] = '-';
    // A float times ten is exact in a double (24 + 4 significant bits), so the tie test is exact.
    const double tenths = std::fabs(static_cast<double>(value)) * 10.0;
    if (!(tenths < 1e12)) return putNumber(out, sizeof(out));  // never fits: '*'
    double whole = std::floor(tenths);
    const double rest = tenths - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    const auto rounded = static_cast<uint64_t>(whole);
    count += writeDigits(rounded / 10, out + count);
    out[count++] = '.';
    out[count++] = static_cast<char>('0' + rounded % 10);
    return putNumber(out, count);
}

}  // namespace tapestrine::effect
