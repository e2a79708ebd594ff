// The timing rules' changes to the engine state: a tap's DelayT, one step of a tap's delay, and
// the refit of the taps after a Note change. The bar arithmetic and the re-timing from note units
// that these build on are in engine_timing.h.
//
// Called by the timing parameter rules (host, GUI or audio thread). Every function uses the last
// accepted rate (`activeRate`) and leaves each tap's `tapDelaySamples` inside 0..bufferLength, so
// no delay can read outside its line. noexcept, no allocation, no transcendental maths.
#pragma once

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// A tap whose delay is shorter than this fraction of the line (100 ms at any rate) takes its
// feedback before its processing.
constexpr float kShortestPostFeedbackDelay = 0.0125f;

// The working TimeMode of a TimeMode value set: 0.0 Time, 0.5 Tempo, 1.0 Sync.
inline float timeModeOf(float value) noexcept {
    return value <= 0.25f ? 0.0f : (value < 0.75f ? 0.5f : 1.0f);
}

// Time mode is working TimeMode 0.0; Tempo (0.5) and Sync (1.0) lock the taps to note units.
inline bool isTimeMode(const EngineValues& s) noexcept {
    return s.timeMode < 0.25f;
}
inline bool isSyncMode(const EngineValues& s) noexcept {
    return s.timeMode > 0.9f;
}

// DelayT of a tap: stores the working value (clamped to 0..1) and derives samples, milliseconds,
// note units and fraction. In Time mode the delay is trunc(N v) and the fraction shown is v; in
// Tempo and Sync the delay snaps to whole note units within the bar span while the working value
// stays as given, and the fraction shown is the delay actually used, samples / N.
void setTapDelayValue(EngineValues& s, int tap, float value) noexcept;

// One step of a tap's delay: a millisecond in Time mode (0..8000 ms), a note unit in Tempo and Sync
// (0..bar span). The working DelayT and the fraction both become samples / N; returns that value.
float stepTapDelay(EngineValues& s, int tap, bool longer) noexcept;

// After a Note change: each tap keeps its delay as near as the new unit allows (note units
// rounded); in Tempo and Sync the tap is then re-timed to whole units.
void refitTapsToNoteUnit(EngineValues& s) noexcept;

}  // namespace tapestrine::dsp
