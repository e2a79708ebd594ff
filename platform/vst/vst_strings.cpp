// Text helpers for parameter displays; see vst_strings.h for the exact texts.
//
// Digits are produced by hand rather than with printf: printf rounds the last digit and depends
// on the C locale, while these texts truncate and always use '.'.
#include "platform/vst/vst_strings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vst {
namespace {

constexpr int kFloatWidth = 8;

void writeBounded(const char* source, int length, char* text, VstInt32 maxLen) {
    const int n = length < maxLen ? length : static_cast<int>(maxLen);
    std::memcpy(text, source, static_cast<size_t>(n));
    text[n] = 0;
}

void writeOverflow(char* text, int width) {
    std::memset(text, '*', static_cast<size_t>(width));
    text[width] = 0;
}

// Writes the decimal digits of value into out (no terminator); returns their count.
int writeDigits(uint64_t value, char* out) {
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

// Writes `number` (a float2string text) cut `decimals` digits behind its first point, then
// `suffix`, within kUnitTextBytes. See vst_strings.h for what gives way when they do not fit.
void writeCut(const char* number, int16_t decimals, const char* suffix, char* text) {
    const int length = static_cast<int>(std::strlen(number));
    const int suffixLength = static_cast<int>(std::strlen(suffix));
    const int room = kUnitTextBytes - 1 - suffixLength;
    int kept = length;
    if (const char* point = std::strchr(number, '.')) {
        const int at = static_cast<int>(point - number);
        if (decimals <= 0) {
            kept = at;
        } else if (at + 1 + decimals < length) {
            kept = at + 1 + decimals;
        }
        // Beside the suffix, fraction digits give way first, and a bare point with them.
        if (kept > room) kept = room > at + 1 ? room : at;
    }
    if (kept > room) kept = -1;  // the integer part itself does not fit
    if (kept < 0) {
        writeOverflow(text, room);
        kept = room;
    } else {
        std::memcpy(text, number, static_cast<size_t>(kept));
    }
    std::memcpy(text + kept, suffix, static_cast<size_t>(suffixLength) + 1);
}

// Gains at or below this have no logarithm taken: their text is fixed.
constexpr float kSilentGain = 0.0001f;

// gainToDbString and gainToDbUnitString: a fixed text for silence, else the logarithm in single
// precision, the product in double, cut and followed by the suffix.
void writeDecibels(float gain, char* text, int16_t decimals, const char* silentText, const char* suffix) {
    if (!text) return;
    if (!(gain > kSilentGain)) {
        std::memcpy(text, silentText, std::strlen(silentText) + 1);
        return;
    }
    char number[kFloatWidth + 1];
    float2string(static_cast<float>(20.0 * static_cast<double>(std::log10(gain))), number, kFloatWidth);
    writeCut(number, decimals, suffix, text);
}

}  // namespace

void float2string(float value, char* text, VstInt32 maxLen) noexcept {
    if (!text || maxLen < 0) return;
    const int width = maxLen < kFloatWidth ? static_cast<int>(maxLen) : kFloatWidth;
    if (std::isnan(value)) {
        writeBounded("NaN", 3, text, width);
        return;
    }
    const bool negative = value < 0.0f;
    const double magnitude = std::fabs(static_cast<double>(value));
    // Eight digits never fit beside anything else, and infinities fail here as well.
    if (!(magnitude < 1e8)) {
        writeOverflow(text, width);
        return;
    }
    const double integerPart = std::floor(magnitude);

    char out[kFloatWidth + 12];
    int length = 0;
    if (negative) out[length++] = '-';
    length += writeDigits(static_cast<uint64_t>(integerPart), out + length);
    if (length > width) {
        writeOverflow(text, width);
        return;
    }
    if (length < width) {
        out[length++] = '.';
        const int fractionDigits = width - length;  // 0 leaves a bare '.' after seven digits
        double scale = 1.0;
        for (int i = 0; i < fractionDigits; ++i) scale *= 10.0;
        // A float's fraction times at most 10^6 is exact in a double, so floor truncates exactly.
        const uint64_t fraction = static_cast<uint64_t>(std::floor((magnitude - integerPart) * scale));
        if (fractionDigits > 0) {
            char digits[20];
            const int count = writeDigits(fraction, digits);
            for (int i = count; i < fractionDigits; ++i) out[length++] = '0';
            std::memcpy(out + length, digits, static_cast<size_t>(count));
            length += count;
        }
    }
    writeBounded(out, length, text, width);
}

void dB2string(float value, char* text, VstInt32 maxLen) noexcept {
    if (!text || maxLen < 0) return;
    if (!(value > 0.0f)) {
        writeBounded("-oo", 3, text, maxLen);
        return;
    }
    float2string(static_cast<float>(20.0 * std::log10(static_cast<double>(value))), text, maxLen);
}

void int2string(VstInt32 value, char* text, VstInt32 maxLen) noexcept {
    if (!text || maxLen < 0) return;
    char out[16];
    int length = 0;
    int64_t wide = value;
    if (wide < 0) {
        out[length++] = '-';
        wide = -wide;
    }
    length += writeDigits(static_cast<uint64_t>(wide), out + length);
    if (length > maxLen) {
        writeOverflow(text, static_cast<int>(maxLen));
        return;
    }
    writeBounded(out, length, text, maxLen);
}

void gainToDbString(float gain, char* text, int16_t decimals) noexcept {
    writeDecibels(gain, text, decimals, "-100.0", "");
}

void gainToDbUnitString(float gain, char* text, int16_t decimals) noexcept {
    writeDecibels(gain, text, decimals, "-100dB", "dB");
}

void delayToString(float fraction, int32_t bufferLength, float sampleRate, char* text, int16_t decimals) noexcept {
    if (!text) return;
    const float samples = static_cast<float>(bufferLength) * fraction;
    const float ms = static_cast<float>(static_cast<double>(samples) * 1000.0 / sampleRate + 0.5);
    char number[kFloatWidth + 1];
    float2string(ms, number, kFloatWidth);
    writeCut(number, decimals, "", text);
}

void samplesToMsString(float samples, float sampleRate, char* text, int16_t decimals) noexcept {
    if (!text) return;
    const float ms = static_cast<float>(static_cast<double>(samples) * 1000.0 / sampleRate);
    char number[kFloatWidth + 1];
    float2string(ms, number, kFloatWidth);
    writeCut(number, decimals, " ms", text);
}

}  // namespace vst
