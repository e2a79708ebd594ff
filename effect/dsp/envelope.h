// The envelope follower, one sample at a time: where the quickly smoothed level of its source
// stands within a window around the slowly smoothed level, as -1..1 (0 at the slow level, -1 at
// or below the window, 1 at or above it), through a smooth step of two parabolas.
//
// Called by the block processors on the audio thread (stepEnvelope, or advanceEnvelopeLevels in a
// block that reads no output, once per processed sample; resetEnvelope from the engine's reset).
// The steps are inline, so the sample loops keep their registers across them. noexcept,
// allocation-free; the parabolas come from squareTable at clamped indices. The level it follows
// is the mean of the two channels' magnitudes, limited to 1 (full scale; above it the window
// closes as it does at full scale); a sample that is NaN or infinite counts as 0, so the
// follower's state stays finite and within the table whatever its source carries. Silence takes
// the output to -1 and keeps it there.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/dsp/envelope_state.h"
#include "effect/dsp/force_inline.h"
#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"

namespace tapestrine::dsp {

void resetEnvelope(EnvelopeState& follower) noexcept;

namespace envelope_detail {

// A smoothed level below this is 0: a decay ends there, well clear of the denormal range, and in
// silence the fast level reaches 0 before the mean does, so the output rests at exactly -1.
constexpr double kFloor = 1e-12;

// Levels are never negative here.
inline double settle(double level) noexcept {
    return level >= kFloor ? level : 0.0;
}

// One step of a one-pole towards x, written so that the state's own path through it is one
// multiply and one add: each step waits only for that, and the follower keeps up with the
// samples.
inline double towards(double state, double x, double coef) noexcept {
    return state * (1.0 - coef) + x * coef;
}

inline float magnitude(float x) noexcept {
    const float a = std::fabs(x);
    return a <= std::numeric_limits<float>::max() ? a : 0.0f;  // NaN and infinities count as 0
}

// The smooth step's parabola, (d / spread)^2 / 2, from squareTable at trunc(ratio x 20000): the
// ratio, not d and the spread apart, indexes the table, so a window narrower than one entry still
// has the whole table across it.
inline float halfParabola(const float* table, double distance, double norm) noexcept {
    return 0.5f * tableAt(table, kSquareEntries - 1, static_cast<float>(distance * norm) * kSquareTableScale);
}

}  // namespace envelope_detail

// The level a sample of the source's left and right signal gives: 0..1.
inline double followedLevel(float left, float right) noexcept {
    using namespace envelope_detail;
    // Within full scale (and so both finite) the mean magnitude needs neither check below.
    const float sum = std::fabs(left) + std::fabs(right);
    if (sum <= 2.0f) return sum / 2.0f;
    return std::min((magnitude(left) + magnitude(right)) / 2.0f, 1.0f);
}

// The part of a sample's step that the next sample builds on: the slow mean and spread and the
// fast level, after one more sample of level x. A block that reads no output in its samples runs
// only this per sample, and envelopeWindow once after them.
TAPESTRINE_FORCE_INLINE void advanceEnvelopeLevels(EnvelopeState& f, double x) noexcept {
    using namespace envelope_detail;
    const double slow = f.envelopeSlowCoef;
    const double mean = settle(towards(f.envelopeMean, x, slow));
    // The spread follows the level's distance from the spread itself, so a steady level x
    // settles at x / 2. The window mean +- spread is then kept within 0..1: the spread is at most
    // 1 - mean and at most the mean (and so reaches 0 with it). Both it and x lie within 0..1, so
    // their distance needs no limit; the bound comes from the mean alone, apart from the spread's
    // own chain from sample to sample.
    const double bound = std::min(1.0 - mean, mean);
    f.envelopeSpread = std::min(towards(f.envelopeSpread, std::fabs(x - f.envelopeSpread), slow), bound);
    f.envelopeMean = mean;
    f.envelopeFast = settle(towards(f.envelopeFast, x, f.envelopeFastCoef));
}

// The window mean +- spread and where the fast level stands in it, from the levels as they are:
// sets the window and envelopeOutput, and returns the output.
TAPESTRINE_FORCE_INLINE float envelopeWindow(EnvelopeState& f, const float* squareTable) noexcept {
    using namespace envelope_detail;
    const double mean = f.envelopeMean;
    const double spread = f.envelopeSpread;
    const double fast = f.envelopeFast;
    const double low = mean - spread;
    const double high = mean + spread;
    const double norm = spread > 0.0 ? 1.0 / spread : 0.0;

    float e;
    if (spread <= 0.0) {
        e = fast > mean ? 1.0f : 0.0f;
    } else if (fast <= low) {
        e = 0.0f;
    } else if (fast >= high) {
        e = 1.0f;
    } else if (fast <= mean) {
        e = halfParabola(squareTable, fast - low, norm);
    } else {
        e = 1.0f - halfParabola(squareTable, high - fast, norm);
    }

    f.envelopeLow = low;
    f.envelopeHigh = high;
    f.envelopeNorm = norm;
    f.envelopeOutput = (e - 0.5f) * 2.0f;
    return f.envelopeOutput;
}

// One sample of the source's left and right signal; returns envelopeOutput.
TAPESTRINE_FORCE_INLINE float stepEnvelope(EnvelopeState& f, float left, float right,
                                           const float* squareTable) noexcept {
    advanceEnvelopeLevels(f, followedLevel(left, right));
    return envelopeWindow(f, squareTable);
}

}  // namespace tapestrine::dsp
