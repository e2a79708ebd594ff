// Delay-time arithmetic of the taps: tempo, note units, the ZoomDel ranges, and the conversions
// between samples, milliseconds and note units. The bar arithmetic and the re-timing of taps from
// note units live in engine_timing.h.
//
// Pure functions of their arguments, no engine state: called by the parameter rules (host, GUI or
// audio thread), by resume (host thread) and by the block start (audio thread). Nothing here
// allocates, throws or evaluates a transcendental function. Every float-to-integer conversion
// saturates, so no argument (NaN, infinity, huge values) can produce undefined behaviour; callers
// still clamp their inputs to the parameter ranges first.
#pragma once

#include <cstdint>

#include "parameters/parameter_table.h"

namespace tapestrine::dsp {

constexpr float kTempoBaseBpm = 30.0f;     // Tempo 0.0
constexpr float kTempoSpanBpm = 320.0f;    // Tempo 1.0 is 350 BPM
constexpr float kHostTempoMinBpm = 30.0f;  // host tempos outside 30..320 are not taken over
constexpr float kHostTempoMaxBpm = 320.0f;
constexpr int32_t kLongestStepMs = 8000;    // a Time-mode step never goes past eight seconds
constexpr float kZoomLongestRange = parameterMaximum(kZoomDelay);  // the longest time range
constexpr int kNoteRangeCount = kParameterRows[kCurrentNote].steps;  // Note's choices

// 320 v + 30 BPM, and its inverse for a tempo taken over from the host.
inline float tempoFromValue(float v) noexcept {
    return kTempoSpanBpm * v + kTempoBaseBpm;
}
inline float tempoValueFromBpm(float bpm) noexcept {
    return (bpm - kTempoBaseBpm) / kTempoSpanBpm;
}

// The tempo in use for a tempo taken over from the host: the one its Tempo value gives back, so
// that an instance restored from the stored value plays at exactly the same tempo.
inline float tempoInUseFor(float hostBpm) noexcept {
    return tempoFromValue(tempoValueFromBpm(hostBpm));
}

// Which of the sixteen Note ranges (0..15) a Note value lies in: their upper bounds are compared
// in double precision and belong to the lower range.
int32_t noteRangeFor(float noteValue) noexcept;

// Note unit as a fraction of a whole note for a Note value: that of its range, where the first two
// ranges both give 1.
int32_t noteDivisionFor(float noteValue) noexcept;

// Nearest whole number of note units of a delay: trunc(samples / unitSamples + 0.5), never negative.
int32_t samplesToNoteUnits(int32_t samples, float noteUnitSamples) noexcept;

// Delay of a whole number of note units: trunc(units x unitSamples), the product formed in single
// precision so that every build (x86-64, x86 with SSE2) lands on the same sample.
int32_t noteUnitsToSamples(int32_t units, float noteUnitSamples) noexcept;

// Milliseconds of a note-locked delay: trunc(samples x 1000 / rate + 0.5) in single precision, with
// the product samples x 1000 formed in integers.
int32_t samplesToMsRounded(int32_t samples, float rate) noexcept;

// A Time-mode step's delay: trunc(ms x rate / 1000 + 0.5), clamped to 0..bufferLength.
int32_t msToSamples(int32_t ms, float rate, int32_t bufferLength) noexcept;

// ZoomDel conversions when the time mode changes. Time mode keeps 0..5 (time ranges): a beat or
// bar range (6..18) becomes the time range that holds its length. Tempo and Sync keep 6..18: a time
// range becomes the beat or bar range that fits in it (the longest time range becomes 18).
float zoomToTimeRange(float zoomDelay, float barSamples, float rate) noexcept;
float zoomToBarRange(float zoomDelay, float barSamples, float rate) noexcept;

// After a tempo change: a bar range longer than the bars that now fit (but not the longest time
// range, 18) shrinks to the bars that fit.
float zoomLimitedToBars(float zoomDelay, int32_t barsInBuffer) noexcept;

}  // namespace tapestrine::dsp
