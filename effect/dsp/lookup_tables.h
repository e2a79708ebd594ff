// Lookup tables and the per-rate facts derived from a sample rate.
//
// buildLookupTables: the octave-ratio, LFO sine and square tables, built once by the engine
// state's constructor. fillFilterTables: the state-variable and biquad coefficient tables for an
// accepted rate, filled by setSampleRate. Host thread only; nothing here allocates.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// 44100..192000 inclusive; NaN is refused.
bool isSupportedRate(float rate) noexcept;

// Frames of each delay line before its guard frame: eight seconds, the rate truncated first.
int32_t bufferLengthForRate(float rate) noexcept;

// Oversampling factor of the state-variable filters: 4 below 80 kHz, 3 below 190 kHz, else 2.
int oversamplingFactor(float rate) noexcept;

// Index mask of the reverb lines: 0x7fff below 50 kHz, 0xffff below 100 kHz, else 0x1ffff.
int32_t reverbLineMaskForRate(float rate) noexcept;

void buildLookupTables(EngineState& state) noexcept;

// rate must be supported.
void fillFilterTables(EngineState& state, float rate) noexcept;
// The same two tables outside an engine (a rate change prepared while a block runs).
void fillFilterTables(float (&svfCoefficients)[kFilterTableEntries], float (&biquadTans)[kFilterTableEntries],
                      float rate) noexcept;

}  // namespace tapestrine::dsp
