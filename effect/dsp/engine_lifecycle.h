// The engine side of the effect's lifecycle: sample-rate changes, resume, suspend, release and
// reinitialisation, with the readiness flags and the status byte they move between.
//
// The effect's setSampleRate, resume, suspend, freeBuffers and reinitDsp are thin wrappers over
// these. Host thread, with the engine held (engine_hold.h), except reinitialiseEngine (audio
// thread, inside a bypassed block; it only leaves the reverb a request). Only changeSampleRate
// allocates. Every operation that changes
// buffers or values the block processors read clears effectReady first.
#pragma once

#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_reset.h"
#include "effect/dsp/engine_state.h"
#include "effect/dsp/lookup_tables.h"

namespace tapestrine::dsp {

enum class RateChange { Refused, BuffersMissing, Ready };

// Clears the readiness flags and records the host's rate. A refused rate sets status 2 and
// changes nothing else: lines, tables and every rate-dependent value stay those of the last
// accepted rate. An accepted one sets the line length, restarts the write position and derives
// every value that follows from the rate as a resume does (bar arithmetic, the taps' delays inside
// the new line, LFO step, envelope and glide coefficients, tap fades). True when the rate is
// accepted.
bool beginRateChange(EngineState& state, float rate) noexcept;

// The whole of a sample-rate change. setupReverb() runs once all twenty reverb lines exist (it
// leaves the reverb's requests; the first processed block places the network for the rate).
// Any missing line leaves status 1 and the effect not ready; what was allocated stays allocated
// until the next change or freeEngineBuffers.
template <typename SetupReverb>
RateChange changeSampleRate(EngineState& state, float rate, SetupReverb&& setupReverb) noexcept {
    if (!beginRateChange(state, rate)) return RateChange::Refused;
    if (!allocateDelayLines(state)) {
        state.effectStatus = kStatusBuffersMissing;
        return RateChange::BuffersMissing;
    }
    if (!allocateReverb(state.reverb, rate)) {
        state.effectStatus = kStatusBuffersMissing;
        return RateChange::BuffersMissing;
    }
    setupReverb();
    fillFilterTables(state, rate);
    state.effectReady = 1;
    return RateChange::Ready;
}

// First step of resume, before the host is asked anything: no block may run from here on.
void haltProcessing(EngineState& state) noexcept;

// The rest of resume: rate check and status, timing for the tempo, tap delays (clamped),
// LFO step, envelope coefficients from the working SpeedEF value, smoothing, tap fades, end of
// MIDI learn; ready again only when every line exists. Values are computed for the last
// accepted rate, so a refused host rate yields no infinite or NaN coefficient.
void resumeEngine(EngineState& state, float speedEf) noexcept;

// Suspend: not ready, status 3, reset the running state and silence the delay and reverb lines.
// The caller holds the engine (engine_hold.h).
void suspendEngine(EngineState& state) noexcept;

// Release every line: not ready, status 1.
void freeEngineBuffers(EngineState& state) noexcept;

// Reinitialisation in a bypassed block: reset the running state and restart the reverb from
// silence (its lines are cleared a share per block once blocks are processed again), between two
// changes of effectReady. It declares ready only what was ready before and still has every line.
void reinitialiseEngine(EngineState& state) noexcept;

}  // namespace tapestrine::dsp
