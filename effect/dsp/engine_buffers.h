// The engine's heap memory: four delay lines and twenty reverb lines, sized for the active rate.
//
// Allocation and release run on the host thread only (setSampleRate, the destructor), with
// effectReady cleared first. The clear functions run on the host thread (suspend) or the audio
// thread (reinitialisation in a bypassed block): they only write zeros. Every function skips
// lines that do not exist.
#pragma once

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// Releases the four delay lines, then allocates each anew (ringFrames(bufferLength) zeroed frames),
// so no line of another length remains. False when any of them is missing afterwards.
bool allocateDelayLines(EngineState& state) noexcept;

// Releases the twenty reverb lines, sets reverbLineMask to `mask`, then allocates each anew
// (mask + 1 zeroed floats): the mask never names a size that an existing line does not have.
// False when any of them is missing afterwards.
bool allocateReverbLines(EngineState& state, int32_t mask) noexcept;

// Releases every line and sets each to none.
void freeRateBuffers(EngineState& state) noexcept;

bool delayLinesPresent(const EngineState& state) noexcept;
bool reverbLinesPresent(const EngineState& state) noexcept;
// Everything the block processors need exists (the tables and vector blocks are part of the
// state itself and always do).
inline bool rateBuffersPresent(const EngineState& state) noexcept {
    return delayLinesPresent(state) && reverbLinesPresent(state);
}

void clearDelayLines(EngineState& state) noexcept;
void clearReverbLines(EngineState& state) noexcept;

}  // namespace tapestrine::dsp
