// The LFO (see lfo.h).
#include "effect/dsp/lfo.h"

#include <cmath>
#include <limits>

#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"

namespace tapestrine::dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kPiF = 3.14159265f;
constexpr float kHalfPiF = 1.57079633f;

float sineAt(const float* table, float phase) noexcept {
    return tableAt(table, kLfoSineEntries - 1, (phase + kPiF) * kLfoSineScale);
}

float triangleAt(float phase) noexcept {
    const float t = phase / kHalfPiF;
    if (phase < -kHalfPiF) return -t - 2.0f;
    if (phase > kHalfPiF) return 2.0f - t;
    return t;
}

float draw(Random15& random) noexcept {
    return static_cast<float>(random.next()) * 2.0f / static_cast<float>(Random15::kMax) - 1.0f;
}

// (|x + 1| - |x - 1|) / 2: x within -1..1, the limit's own rounding included.
float limitUnit(float x) noexcept {
    return (std::fabs(x + 1.0f) - std::fabs(x - 1.0f)) / 2.0f;
}

double advance(double phase, double step) noexcept {
    phase += step;
    return phase > kPi ? phase - kTwoPi : phase;
}

}  // namespace

double wrapPhaseOnce(double phase) noexcept {
    if (phase < -kPi) return phase + kTwoPi;
    if (phase > kPi) return phase - kTwoPi;
    return phase;
}

void resetLfo(LfoState& lfo) noexcept {
    lfo.lfoPhase = 0.0;
    lfo.lfoPhaseA = -lfo.lfoPhaseOffset;
    lfo.lfoPhaseB = lfo.lfoPhaseOffset;
    lfo.lfoOutputA = 0.0f;
    lfo.lfoOutputB = 0.0f;
    lfo.randomHoldA = 0.0f;
    lfo.randomHoldB = 0.0f;
    lfo.random.seed(Random15::kSeed);
}

bool stepLfo(LfoState& lfo, const float* lfoSineTable) noexcept {
    const double step = lfo.lfoPhaseStep;
    const float a = static_cast<float>(lfo.lfoPhaseA);
    const float b = static_cast<float>(lfo.lfoPhaseB);
    float outA = 0.0f;
    float outB = 0.0f;
    bool on = true;
    switch (lfo.lfoShape) {
        case kLfoSine:
            outA = sineAt(lfoSineTable, a);
            outB = sineAt(lfoSineTable, b);
            break;
        case kLfoSquare:
            outA = lfo.lfoPhaseA > 0.0 ? 1.0f : -1.0f;
            outB = lfo.lfoPhaseB > 0.0 ? 1.0f : -1.0f;
            break;
        case kLfoTriangle:
            outA = triangleAt(a);
            outB = triangleAt(b);
            break;
        case kLfoSawtooth:
            outA = a / kPiF;
            outB = b / kPiF;
            break;
        case kLfoRandom:
            if (lfo.lfoPhaseA >= kPi - step) {
                outA = draw(lfo.random);
                outB = lfo.lfoPhaseA == lfo.lfoPhaseB ? outA : draw(lfo.random);
            } else {
                outA = lfo.randomHoldA;
                outB = lfo.randomHoldB;
            }
            lfo.randomHoldA = outA;
            lfo.randomHoldB = outB;
            break;
        default:
            on = false;
            break;
    }
    lfo.lfoOutputA = limitUnit(outA);
    lfo.lfoOutputB = limitUnit(outB);
    lfo.lfoPhaseA = advance(lfo.lfoPhaseA, step);
    lfo.lfoPhaseB = advance(lfo.lfoPhaseB, step);
    lfo.lfoPhase = advance(lfo.lfoPhase, step);
    return on;
}

bool syncLfoToBar(LfoState& lfo, double ppqPos, float tempoBpm) noexcept {
    // NaN, infinities and positions beyond float range fail the first test.
    if (lfo.lfoBarSync == 0.0f || !(std::fabs(ppqPos) <= std::numeric_limits<float>::max()) || !(tempoBpm > 0.0f))
        return false;
    const float position = static_cast<float>(ppqPos);
    if (static_cast<double>(position) == lfo.lastPpqPos) return false;
    lfo.lastPpqPos = position;

    const float numerator = chosenLfoNumerator(lfo);
    const float inSpan = std::fmod(position, 4.0f * numerator);
    const double cycles = double(inSpan) * lfo.lfoRateHz * 60.0 / tempoBpm;
    // A song position before the start (a pre-roll) gives a negative fraction: one turn either
    // way keeps the phase within -pi..pi.
    const double phase = wrapPhaseOnce((cycles - std::trunc(cycles)) * kTwoPi);
    lfo.lfoPhase = phase;
    lfo.lfoPhaseA = wrapPhaseOnce(phase - lfo.lfoPhaseOffset);
    lfo.lfoPhaseB = wrapPhaseOnce(phase + lfo.lfoPhaseOffset);
    return true;
}

}  // namespace tapestrine::dsp
