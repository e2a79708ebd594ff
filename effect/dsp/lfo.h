// The LFO, one sample at a time: two outputs of one wave a settable phase offset apart, each
// -1..1; and the block start's synchronisation of its phase to the host's song position.
//
// Called by the block processors on the audio thread (stepLfo, inline, once per processed sample,
// syncLfoToBar at the block start, resetLfo from the engine's reset). noexcept, allocation-free;
// the sine comes from lfoSineTable at a clamped index, so no phase, NaN included, leaves the table.
#pragma once

#include <cmath>

#include "effect/dsp/force_inline.h"
#include "effect/dsp/lfo_state.h"
#include "effect/dsp/table_read.h"
#include "effect/dsp/table_sizes.h"

namespace tapestrine::dsp {

// phase brought back into -pi..pi by one turn at most.
double wrapPhaseOnce(double phase) noexcept;

// Phase 0, the two outputs' phases the offset apart, outputs and held random values 0, and the
// random sequence from its seed.
void resetLfo(LfoState& lfo) noexcept;

namespace lfo_detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kPiF = 3.14159265f;
constexpr float kHalfPiF = 1.57079633f;

inline float sineAt(const float* table, float phase) noexcept {
    return tableAt(table, kLfoSineEntries - 1, (phase + kPiF) * kLfoSineScale);
}

inline float triangleAt(float phase) noexcept {
    const float t = phase / kHalfPiF;
    if (phase < -kHalfPiF) return -t - 2.0f;
    if (phase > kHalfPiF) return 2.0f - t;
    return t;
}

inline float draw(Random15& random) noexcept {
    return static_cast<float>(random.next()) * 2.0f / static_cast<float>(Random15::kMax) - 1.0f;
}

// (|x + 1| - |x - 1|) / 2: x within -1..1, the limit's own rounding included.
inline float limitUnit(float x) noexcept {
    return (std::fabs(x + 1.0f) - std::fabs(x - 1.0f)) / 2.0f;
}

inline double advance(double phase, double step) noexcept {
    phase += step;
    return phase > kPi ? phase - kTwoPi : phase;
}

}  // namespace lfo_detail

// Both outputs for the current phases, by lfoShape (sine, square, triangle, sawtooth, random),
// limited to -1..1; then the three phases advance by lfoPhaseStep, each losing a turn past pi.
// The random wave draws once per cycle, on the last sample before phase A wraps; output B takes
// the same value when the two phases agree, else a draw of its own. Returns false while the LFO
// is off (any other shape): both outputs are then 0. Inline: the sample loops keep their
// registers across it.
TAPESTRINE_FORCE_INLINE bool stepLfo(LfoState& lfo, const float* lfoSineTable) noexcept {
    using namespace lfo_detail;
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

// frames samples of stepLfo whose outputs nothing reads but the last's: the phases advance through
// every sample and the random wave draws where it would, so the state ends as after frames calls
// of stepLfo. Returns what stepLfo returns (whether the LFO is on); frames <= 0 changes nothing.
TAPESTRINE_FORCE_INLINE bool stepLfoFrames(LfoState& lfo, const float* lfoSineTable, int32_t frames) noexcept {
    using namespace lfo_detail;
    if (frames <= 0) return lfo.lfoShape >= kLfoSine && lfo.lfoShape <= kLfoRandom;
    if (lfo.lfoShape == kLfoRandom) {
        for (int32_t i = 1; i < frames; ++i) stepLfo(lfo, lfoSineTable);
    } else {
        // Every other wave's outputs depend on the phases alone.
        const double step = lfo.lfoPhaseStep;
        double phase = lfo.lfoPhase, phaseA = lfo.lfoPhaseA, phaseB = lfo.lfoPhaseB;
        for (int32_t i = 1; i < frames; ++i) {
            phaseA = advance(phaseA, step);
            phaseB = advance(phaseB, step);
            phase = advance(phase, step);
        }
        lfo.lfoPhase = phase;
        lfo.lfoPhaseA = phaseA;
        lfo.lfoPhaseB = phaseB;
    }
    return stepLfo(lfo, lfoSineTable);
}

// A block's own LFO for its sample loop, kept in locals: what stepLfo reads of the parameter side
// and the running part. The parameter side only the rules use (note indices, sync switches, the
// wave chosen) is neither read nor written. keepBlockLfo hands the running part back after the loop.
inline void copyLfoRunning(LfoState& to, const LfoState& from) noexcept {
    to.lfoPhase = from.lfoPhase;
    to.lfoPhaseA = from.lfoPhaseA;
    to.lfoPhaseB = from.lfoPhaseB;
    to.lfoOutputA = from.lfoOutputA;
    to.lfoOutputB = from.lfoOutputB;
    to.randomHoldA = from.randomHoldA;
    to.randomHoldB = from.randomHoldB;
    to.random = from.random;
}
inline LfoState blockLfo(const LfoState& engine) noexcept {
    LfoState lfo;
    lfo.lfoPhaseStep = engine.lfoPhaseStep;
    lfo.lfoShape = engine.lfoShape;
    copyLfoRunning(lfo, engine);
    return lfo;
}
inline void keepBlockLfo(LfoState& engine, const LfoState& lfo) noexcept {
    copyLfoRunning(engine, lfo);
}

// Bar synchronisation at a block start, while lfoBarSync is on: when the song position (quarter
// notes, as a float) differs from the last one taken, the phase becomes the LFO's position in the
// current span of numerator bars at its rate and tempoBpm. A position that is not finite (or
// beyond float range), or a tempo that is not positive, is ignored. True when the phase was re-derived.
bool syncLfoToBar(LfoState& lfo, double ppqPos, float tempoBpm) noexcept;

}  // namespace tapestrine::dsp
