// Text helpers for parameter displays: numbers as short decimal texts in a caller's buffer.
//
// Callers: AudioEffect's static helpers of the same names, and through them the effect's display
// code on whatever thread asks for a display text. No allocation, no locale, no exceptions.
//
// Every function writes at most maxLen characters plus a terminating NUL, so the buffer must hold
// maxLen + 1 bytes. A null text or a maxLen below 0 writes nothing; maxLen 0 writes only the NUL.
#pragma once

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

}  // namespace vst
