// The LFO's tempo-locked rate: one LFO cycle lasts numerator / denominator of a four-beat bar.
//
// Called by the NumMod, DenomMod, kSyncMod, TimeMode and Tempo rules (host, GUI or audio thread)
// and by the block start when it takes over a changed host tempo (audio thread). Evaluates a
// logarithm and a power once per call, never per sample; noexcept, no allocation.
#pragma once

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

constexpr float kNoSyncedLfoRate = 10.0f;  // syncedLfoRate while no synced rate is set
constexpr float kMinLfoRateHz = 0.01f;
constexpr float kMaxSyncedLfoRateHz = 15.0f;

// 16^v - 1 Hz, at least 0.01 Hz, for a normalised FreqMod value v.
float lfoRateHzFor(float freqModValue) noexcept;

// Radians per sample of an LFO running at rateHz.
float lfoPhaseStepFor(float rateHz, float rate) noexcept;

// The synced rate for the current tempo and the chosen numerator and denominator: sets
// syncedLfoRate, lfoRateHz and lfoPhaseStep and returns the normalised rate, which the caller
// stores as FreqMod's working value. Indices outside the lists are taken as their nearest entry.
float applyLfoTempoRule(EngineValues& s) noexcept;

}  // namespace tapestrine::dsp
