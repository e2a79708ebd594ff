// The modulation sources: two LFO outputs a settable phase apart (five waves, free or tempo-locked,
// optionally restarted at each bar) and the envelope follower of a chosen signal. Each is renewed
// every processed sample and read by the tap filters and the feedback filter.
//
// State: written by the modulation rules (any thread, whole values) and by the block processors
// (audio thread). Reset restarts the LFO and silences the follower. noexcept, no allocation.
#pragma once

#include <cstdint>

#include "effect/dsp/lanes.h"

namespace tapestrine::dsp {

struct ModulationState {
    // LFO.
    float lfoNumerators[5] = {1, 2, 3, 4, 8};
    float lfoDenominators[14] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 96};
    int32_t lfoNumeratorIndex = 0;
    int32_t lfoDenominatorIndex = 0;
    float lfoSync = 0.0f;
    float lfoBarSync = 0.0f;
    float syncedLfoRate = 0.0f;
    float lfoRateHz = 0.01f;
    float lfoPhaseStep = 0.01f * 6.2831853f / 44100.0f;
    float lfoPhase = 0.0f;
    float lfoPhaseOffset = 0.0f;
    float lfoPhaseA = 0.0f;
    float lfoPhaseB = 0.0f;
    int32_t lfoWave = 0;
    int32_t lfoShape = 10;
    float lfoOn = 0.0f;
    float lfoOutputA = 0.0f;
    float lfoOutputB = 0.0f;
    float randomHoldA = 0.0f;
    float randomHoldB = 0.0f;
    double lastPpqPos = 0.0;

    // Envelope follower.
    int32_t followerSource = 0;
    const float* followerInputLeft = nullptr;  // the signal followed (set by the engine's constructor)
    const float* followerInputRight = nullptr;
    float envelopeFastCoef = 0.0f;
    float envelopeSlowCoef = 0.0f;
    float envelopeMean = 0.0f;
    float envelopeSpread = 0.0f;
    float envelopeLow = 0.0f;
    float envelopeHigh = 0.0f;
    float envelopeNorm = 0.0f;
    float envelopeFast = 0.0f;
    Lanes4 envelopeOutput{};
};

// The LFO restarts from phase 0, its two outputs the phase offset apart; the follower is silent.
inline void resetModulation(ModulationState& s) noexcept {
    s.envelopeMean = 0.0f;
    s.envelopeSpread = 0.0f;
    s.envelopeLow = 0.0f;
    s.envelopeHigh = 0.0f;
    s.envelopeNorm = 0.0f;
    s.envelopeFast = 0.0f;
    s.envelopeOutput.fill(0.0f);
    s.lfoPhase = 0.0f;
    s.lfoPhaseA = -s.lfoPhaseOffset;
    s.lfoPhaseB = s.lfoPhaseOffset;
    s.lfoOutputA = 0.0f;
    s.lfoOutputB = 0.0f;
    s.randomHoldA = 0.0f;
    s.randomHoldB = 0.0f;
}

}  // namespace tapestrine::dsp
