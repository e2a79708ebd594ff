// Clearing the engine's running state (signals, filter states, follower, LFO phase, meters).
//
// Called by suspend (host thread) and by the reinitialisation that a bypassed block runs (audio
// thread). noexcept, allocation-free; it leaves the delay and reverb lines, the working values
// and every parameter-derived value alone.
#pragma once

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

void resetDspState(EngineState& state) noexcept;

}  // namespace tapestrine::dsp
