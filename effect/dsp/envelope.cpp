// The envelope follower (see envelope.h).
#include "effect/dsp/envelope.h"

#include <cmath>
#include <limits>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/lane_ops.h"

namespace tapestrine::dsp {
namespace {

// Adding and taking away again rounds off what lies below about 1e-12, so that no smoothed state
// decays into the denormal range.
constexpr float kGuard = 1e-05f;

float magnitude(float x) noexcept {
    const float a = std::fabs(x);
    return a <= std::numeric_limits<float>::max() ? a : 0.0f;  // NaN and infinities count as 0
}

float square(const float* table, float x) noexcept {
    return tableAt(table, kSquareEntries - 1, x * kSquareTableScale);
}

}  // namespace

void resetEnvelope(EnvelopeState& f) noexcept {
    f.envelopeMean = 0.0f;
    f.envelopeSpread = 0.0f;
    f.envelopeLow = 0.0f;
    f.envelopeHigh = 0.0f;
    f.envelopeNorm = 0.0f;
    f.envelopeFast = 0.0f;
    f.envelopeOutput = 0.0f;
}

float stepEnvelope(EnvelopeState& f, float left, float right, const float* squareTable) noexcept {
    const float x = min((magnitude(left) + magnitude(right)) / 2.0f, 1.0f);
    const float slow = f.envelopeSlowCoef;

    const float mean = f.envelopeMean + (x - f.envelopeMean) * slow + kGuard - kGuard;
    // The spread follows the level's distance from the spread itself, so a steady level x
    // settles at x / 2; the window mean +- spread is then kept within 0..1.
    float spread =
        f.envelopeSpread + (min(std::fabs(x - f.envelopeSpread), 1.0f) - f.envelopeSpread) * slow + kGuard - kGuard;
    if (spread + mean > 1.0f) spread = 1.0f - mean;
    if (mean - spread < 0.0f) spread = mean;
    const float low = mean - spread;
    const float high = mean + spread;
    const float fast = f.envelopeFast + (x - f.envelopeFast) * f.envelopeFastCoef + kGuard - kGuard;
    const float norm = 0.5f / square(squareTable, spread);

    float e;
    if (spread == 0.0f) {
        e = fast > mean ? 1.0f : 0.0f;
    } else if (fast <= low) {
        e = 0.0f;
    } else if (fast >= high) {
        e = 1.0f;
    } else if (fast <= mean) {
        e = square(squareTable, fast - low) * norm;
    } else {
        e = 1.0f - square(squareTable, high - fast) * norm;
    }

    f.envelopeMean = mean;
    f.envelopeSpread = spread;
    f.envelopeLow = low;
    f.envelopeHigh = high;
    f.envelopeFast = fast;
    f.envelopeNorm = norm;
    f.envelopeOutput = (e - 0.5f) * 2.0f;
    return f.envelopeOutput;
}

}  // namespace tapestrine::dsp
