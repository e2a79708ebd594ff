// Delay-time arithmetic of the taps (see tempo.h). Products and quotients are formed in single
// precision, so the three builds agree sample for sample; only the Note bounds and one zoom
// conversion use double.
#include "effect/dsp/tempo.h"

#include "effect/dsp/engine_timing.h"

namespace tapestrine::dsp {

namespace {

// A Note value lies in the first range whose upper bound it does not exceed; division is that
// range's note unit as a fraction of a whole note.
struct NoteRange {
    double upperBound;
    int32_t division;
};

// The last range (192) takes everything above 0.938.
constexpr NoteRange kNoteRanges[kNoteRangeCount - 1] = {
    {0.063, 1},  {0.126, 1},  {0.188, 2},  {0.251, 3},  {0.313, 4},  {0.376, 6},  {0.438, 8},   {0.501, 12},
    {0.563, 16}, {0.626, 24}, {0.688, 32}, {0.751, 48}, {0.813, 64}, {0.876, 96}, {0.938, 128},
};
// The division of the last range, which has no entry in kNoteRanges and so no upper bound.
constexpr int32_t kLongestNoteDivision = 192;

}  // namespace

int32_t noteRangeFor(float noteValue) noexcept {
    const double v = noteValue;
    int32_t range = 0;
    while (range < kNoteRangeCount - 1 && !(v <= kNoteRanges[range].upperBound)) ++range;
    return range;
}

int32_t noteDivisionFor(float noteValue) noexcept {
    const int32_t range = noteRangeFor(noteValue);
    return range < kNoteRangeCount - 1 ? kNoteRanges[range].division : kLongestNoteDivision;
}

int32_t samplesToNoteUnits(int32_t samples, float noteUnitSamples) noexcept {
    // Adding 0.5 and truncating rounds to nearest for non-negative quotients. For example, 1000
    // samples at 300 per unit gives 3.83, so 3 units; negatives clamp to 0.
    return truncClamped(static_cast<float>(samples) / noteUnitSamples + 0.5f, 0, INT32_MAX);
}

int32_t noteUnitsToSamples(int32_t units, float noteUnitSamples) noexcept {
    return truncClamped(static_cast<float>(units) * noteUnitSamples, 0, INT32_MAX);
}

int32_t samplesToMsRounded(int32_t samples, float rate) noexcept {
    // The multiplication is done in 64 bits, so large sample counts cannot overflow before the
    // float division.
    const int64_t product = static_cast<int64_t>(samples) * 1000;
    return truncClamped(static_cast<float>(product) / rate + 0.5f, 0, INT32_MAX);
}

int32_t msToSamples(int32_t ms, float rate, int32_t bufferLength) noexcept {
    // For example, 250 ms at 44100 Hz gives 11025.5, so 11025 samples, capped at bufferLength.
    return truncClamped(static_cast<float>(ms) * rate / 1000.0f + 0.5f, 0, bufferLength);
}

float zoomToTimeRange(float zoomDelay, float barSamples, float rate) noexcept {
    if (!(zoomDelay > 5.0f)) return zoomDelay;
    // Range 6 measures a beat (a quarter bar); each range above 6 adds a bar. For example, range 8
    // with a 96000-sample bar at 48000 Hz is 4 s, so range 4.
    const float secs = zoomDelay <= 6.0f ? barSamples / (4.0f * rate) : (zoomDelay - 6.0f) * barSamples / rate;
    if (secs > 4.0f) return 5.0f;
    if (secs > 2.0f) return 4.0f;
    if (secs > 1.0f) return 3.0f;
    if (secs > 0.5f) return 2.0f;
    if (secs > 0.1f) return 1.0f;
    return 0.0f;
}

float zoomToBarRange(float zoomDelay, float barSamples, float rate) noexcept {
    if (!(zoomDelay < 6.0f)) return zoomDelay;
    constexpr int32_t kMostBars = 12;  // 6 + 12 = 18, the largest range there is
    int32_t n;
    if (zoomDelay > 4.0f) {
        n = kMostBars;
    } else if (zoomDelay > 3.0f) {
        n = truncClamped(4.0f * rate / barSamples, 0, kMostBars);
    } else if (zoomDelay > 2.0f) {
        n = truncClamped(2.0f * rate / barSamples, 0, kMostBars);
    } else if (zoomDelay > 1.0f) {
        // This branch alone keeps at least one bar.
        n = truncClamped(0.5f * rate / barSamples, 1, kMostBars);
    } else if (zoomDelay > 0.0f) {
        n = truncClamped(0.5f * barSamples / rate, 0, kMostBars);
    } else {
        n = truncClamped(0.1 * static_cast<double>(barSamples) / static_cast<double>(rate), 0, kMostBars);
    }
    return static_cast<float>(n + 6);
}

float zoomLimitedToBars(float zoomDelay, int32_t barsInBuffer) noexcept {
    const float m = static_cast<float>(barsInBuffer + 6);
    // For example, with 4 bars in the buffer, range 12 becomes 10; the longest range stays.
    if (m <= zoomDelay && zoomDelay < kZoomLongestRange) return m;
    return zoomDelay;
}

}  // namespace tapestrine::dsp
