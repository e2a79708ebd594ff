// Text helpers for parameter displays: numbers as short decimal texts in a caller's buffer.
//
// Callers: AudioEffect's static helpers of the same names, and through them the effect's display
// code on whatever thread asks for a display text. No allocation, no locale, no exceptions.
//
// Every function writes at most maxLen characters plus a terminating NUL, so the buffer must hold
// maxLen + 1 bytes. A null text or a maxLen below 0 writes nothing; maxLen 0 writes only the NUL.
#pragma once

#include <cstdint>

#include "platform/vst/aeffect.h"

namespace vst {

// Decimal text of width min(8, maxLen): sign, integer part, '.', then as many fraction digits as
// fill the width, truncated toward zero (never rounded): 0 -> "0.000000", -1.5 -> "-1.50000",
// 12345 -> "12345.00". An integer part that exactly fills the width is written without '.'
// ("12345678"). One that does not fit (infinities included) fills the width with '*'; NaN gives
// "NaN" (cut to the width).
void float2string(float value, char* text, VstInt32 maxLen) noexcept;

// "-oo" for value <= 0 (and NaN), else float2string of 20 * log10(value).
void dB2string(float value, char* text, VstInt32 maxLen) noexcept;

// Decimal text of value. When it needs more than maxLen characters the text is maxLen '*'
// characters instead of a cut number that would read as a different value.
void int2string(VstInt32 value, char* text, VstInt32 maxLen) noexcept;

// ---- Unit texts: a float2string text cut to a number of decimals ----
// Each writes at most kUnitTextBytes bytes (10 characters and a NUL) and nothing with a null text.
// `decimals` is how many digits stay behind the point (truncated, not rounded); 0 or less ends
// the text at the point and drops it. A unit suffix always stays whole: where the number and its
// suffix would not fit, fraction digits go first, and a number whose integer part cannot fit is
// written as '*' characters.
constexpr int kUnitTextBytes = 11;

// 20 log10(gain) in decibels: 4.0 with 1 decimal gives "12.0", with 0 decimals "12". A gain at or
// below 0.0001 (or NaN) gives "-100.0" whatever `decimals` is.
void gainToDbString(float gain, char* text, int16_t decimals) noexcept;

// As gainToDbString with "dB" after the number ("12.0dB", "12dB"); "-100dB" at or below 0.0001.
void gainToDbUnitString(float gain, char* text, int16_t decimals) noexcept;

// A delay given as a fraction of a delay line of bufferLength samples, in milliseconds at
// sampleRate. Half a millisecond is added before the cut, so with 0 decimals the text is the
// nearest whole number of milliseconds: 0.5 of an eight-second line gives "4000".
void delayToString(float fraction, int32_t bufferLength, float sampleRate, char* text, int16_t decimals) noexcept;

// Samples as milliseconds at sampleRate, followed by " ms" ("12.5 ms"; with 0 decimals "12 ms").
void samplesToMsString(float samples, float sampleRate, char* text, int16_t decimals) noexcept;

}  // namespace vst
