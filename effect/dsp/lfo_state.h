// The LFO's state: its rate (free or from the tempo), phase offset, wave and switch, as the LFO
// rules derive them; the running phases, the two outputs and the held random values; the song
// position of the last bar synchronisation; and the random generator of the random wave.
//
// Ownership and threads: one per effect instance, part of the engine, written only by its owner
// (engine_state.h). The parameter side here is what the LFO rules and the tempo rule set; the
// PhaseMod rule re-derives the two running phases itself. Everything else is the block
// processors' (lfo.h). Nothing here allocates.
#pragma once

#include <cstdint>

#include "effect/dsp/random15.h"

namespace tapestrine::dsp {

enum LfoShape : int32_t {
    kLfoSine,
    kLfoSquare,
    kLfoTriangle,
    kLfoSawtooth,
    kLfoRandom,
    kLfoOff,  // ActMod off: no modulation at all
};

constexpr int kLfoNumeratorCount = 5;
constexpr int kLfoDenominatorCount = 14;  // the last entry repeats the one before it and is never chosen

struct LfoState {
    // ---- Parameter side ----
    float lfoNumerators[kLfoNumeratorCount] = {1, 2, 3, 4, 8};
    float lfoDenominators[kLfoDenominatorCount] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 96};
    int32_t lfoNumeratorIndex = 0;
    int32_t lfoDenominatorIndex = 0;
    float lfoSync = 0.0f;        // not 0: the rate follows the tempo
    float lfoBarSync = 0.0f;     // not 0: the phase follows the host's song position
    float lfoRateHz = 0.01f;
    float lfoPhaseStep = 0.0f;    // radians per sample, for the rate
    float lfoPhaseOffset = 0.0f;  // (PhaseMod - 0.5) x pi
    int32_t lfoWave = 0;
    int32_t lfoShape = kLfoOff;
    float lfoOn = 0.0f;

    // ---- Audio thread ----
    // Phases in radians, -pi..pi: the reference and those of outputs A and B. Held in double
    // precision: a step of 3e-7 radians (0.01 Hz at 192 kHz) would otherwise round away a tenth
    // of itself near pi, and the LFO would run that much slow.
    double lfoPhase = 0.0;
    double lfoPhaseA = 0.0;
    double lfoPhaseB = 0.0;
    float lfoOutputA = 0.0f;
    float lfoOutputB = 0.0f;
    float randomHoldA = 0.0f;
    float randomHoldB = 0.0f;
    double lastPpqPos = 0.0;
    Random15 random;
};

namespace detail {
inline int32_t nearestIndex(int32_t index, int32_t count) noexcept {
    return index < 0 ? 0 : (index >= count ? count - 1 : index);
}
}  // namespace detail

// The note value's numerator and denominator the indices choose; an index outside its list takes
// the nearest entry.
inline float chosenLfoNumerator(const LfoState& lfo) noexcept {
    return lfo.lfoNumerators[detail::nearestIndex(lfo.lfoNumeratorIndex, kLfoNumeratorCount)];
}
inline float chosenLfoDenominator(const LfoState& lfo) noexcept {
    return lfo.lfoDenominators[detail::nearestIndex(lfo.lfoDenominatorIndex, kLfoDenominatorCount)];
}

}  // namespace tapestrine::dsp
