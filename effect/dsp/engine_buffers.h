// The engine's heap memory: the four delay lines here, the twenty reverb lines through the reverb
// stage (reverb_lines.h), all sized for the active rate.
//
// Allocation and release run on the host thread only (setSampleRate, the destructor), with
// effectReady cleared first. The clear functions run on the host thread (suspend) or the audio
// thread (reinitialisation in a bypassed block): they only write zeros. Every function skips
// lines that do not exist.
#pragma once

#include "effect/dsp/engine_state.h"
#include "effect/dsp/reverb_lines.h"

namespace tapestrine::dsp {

// Releases the four delay lines, then allocates each anew (ringFrames(bufferLength) zeroed frames),
// so no line of another length remains. False when any of them is missing afterwards.
bool allocateDelayLines(EngineState& state) noexcept;

// Releases every delay and reverb line and sets each to none.
void freeRateBuffers(EngineState& state) noexcept;

bool delayLinesPresent(const EngineState& state) noexcept;
// Everything the block processors need exists (the tables and vector blocks are part of the
// state itself and always do).
inline bool rateBuffersPresent(const EngineState& state) noexcept {
    return delayLinesPresent(state) && reverbAllocated(state.reverb);
}

void clearDelayLines(EngineState& state) noexcept;

}  // namespace tapestrine::dsp
