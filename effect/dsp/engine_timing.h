// Rate- and tempo-dependent values of the engine: smoothing poles, envelope coefficients, bar
// arithmetic, tap re-timing, and the clamp that keeps every tap delay inside its delay line.
//
// Called by resume and setSampleRate (host thread) and by the parameter rules and the block
// start (any thread, audio thread included): every function is noexcept and allocation-free.
// "rate" is always an accepted rate (EngineState::activeRate), so nothing divides by a refused one.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// Truncation towards zero into lo..hi; NaN gives lo. For delay and unit counts computed in
// floating point, where a plain cast of an out-of-range value is undefined.
int32_t truncClamped(double x, int32_t lo, int32_t hi) noexcept;

// The DelayT value of a delay of `samples` on a line of bufferLength: samples / bufferLength,
// raised by the least steps where the DelayT rule's trunc(bufferLength x value) would land short of
// it, so that the value stored into the program restores exactly this delay.
float delayValueForSamples(int32_t samples, int32_t bufferLength) noexcept;

// Longest delay a tap may have: the whole line (the guard frame serves it).
inline int32_t clampTapDelay(int32_t samples, int32_t bufferLength) noexcept {
    return samples < 0 ? 0 : (samples > bufferLength ? bufferLength : samples);
}

// Every tap delay into 0..bufferLength.
void clampTapDelays(EngineValues& state) noexcept;

// Read positions from writePosition and the (clamped) delays, on the ring of ringFrames(bufferLength)
// frames; a write position outside the ring restarts at 0.
void resetReadPositions(EngineValues& state) noexcept;

// The 7.5 Hz and 62.5 Hz one-pole smoothing blocks, the same value in all four lanes.
void computeSmoothing(EngineValues& state, float rate) noexcept;

// Envelope follower time in seconds for a working SpeedEF value.
float envelopeTimeForSpeed(float speedEf) noexcept;
void computeEnvelopeCoefficients(EngineValues& state, float rate, float seconds) noexcept;

// noteUnitSamples, barSamples, barsInBuffer, barSpanFraction, barSpanSamples, in that order.
void computeBarArithmetic(EngineValues& state, float rate) noexcept;

// Tap delay from its note units, shortened unit by unit to the bar span; then its milliseconds
// (rounded) and its fraction of the line (as delayValueForSamples gives it).
void retimeTapFromNoteUnits(EngineValues& state, int tap, float rate) noexcept;

// A new line length: every tap's delay becomes its working DelayT fraction of the new line, so a
// Time-mode delay keeps its time across a rate change (Tempo and Sync re-time from note units at
// resume).
void rescaleTapDelaysToLine(EngineValues& state) noexcept;

// Time mode: each tap's note units follow its delay, the nearest whole number of units at the
// current tempo and note, so a switch to Tempo or Sync re-times from what a restore would compute.
void noteUnitsFromDelays(EngineValues& state) noexcept;

// Tap delays as resume recomputes them: in Time mode the delay in use stays exactly as it was
// (only its note-unit readout is renewed), in Tempo and Sync modes whole note units; always
// clamped to the line.
void retimeTapsForResume(EngineValues& state, float rate) noexcept;

// Fades back at full gain, with no restart left pending; 2 / rate per sample to rise, half a
// second to wait.
void resetTapFades(EngineValues& state, float rate) noexcept;

}  // namespace tapestrine::dsp
