// Setting the reverb up: which network runs, where each of its lines is read for the rate, and
// the clearing that silences the old tail before the new network is heard.
//
// Other threads (the parameter rules for TypeRev, VarRev, ActRev and DampRev, the lifecycle)
// only leave requests: they never touch the lines, so a learned MIDI controller or host
// automation that switches the network on the audio thread costs a few stores. The audio thread
// takes the requests over at the start of each processed block (prepareReverbBlock).
//
// A set-up places the lines (write index at the mask, each line its delay behind it), computes
// the coefficients and then zeroes, a bounded share per block, only the samples that the new
// network reads before it writes them: per line, the longest delay of its group of lines behind
// the write index (nothing when every line is known to be silent). Until that is done the network
// is silent and its positions stand still. No function here allocates; all are noexcept.
#pragma once

#include <cstdint>

#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp {

// Samples of line memory zeroed per processed frame while a set-up clears: the largest set-up
// (the legacy plate at 192 kHz, about 480 000 samples) is clean after about 20 ms of audio.
constexpr int32_t kReverbClearPerFrame = 128;

// Any thread. A new network (the algorithm of reverbAlgorithmFor, or the current one again to
// restart it): the next block places it and clears its tail.
void requestReverbSetup(ReverbState& state, int32_t algorithm) noexcept;
// Any thread. Restarts the requested network from silence (the reset of the engine).
void requestReverbRestart(ReverbState& state) noexcept;
// Any thread. New damping: the next block recomputes the coefficients and keeps the tail.
void requestReverbDamping(ReverbState& state, float damp) noexcept;

// Audio thread, at the start of every processed block while the lines exist: takes over the
// requests and clears up to frames x kReverbClearPerFrame samples of a pending set-up.
void prepareReverbBlock(ReverbState& state, int32_t frames) noexcept;

}  // namespace tapestrine::dsp
