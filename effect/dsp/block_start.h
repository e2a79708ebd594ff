// The bookkeeping at the start of every block, before any sample: taking over the host's tempo,
// fitting note-locked delays to the bars in the line, locking the LFO to the bars, and placing each
// tap's read position.
//
// Called by runBlock (block_frame.h) on the audio thread. noexcept, allocation-free; the only
// transcendental maths is the LFO tempo rule, once per tempo change.
//
// The delay lines are rings of ringFrames(bufferLength) frames (the frame past the line's length is
// part of the ring), so every delay from 0 to bufferLength samples, the full line included, reads the
// frame written exactly that many samples earlier.
#pragma once

#include <cstdint>

#include "effect/dsp/block_hooks.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// Sync mode: asks the host for its tempo and takes a changed, accepted one over (tempo, working
// Tempo, bar arithmetic, note delays, zoom range, LFO rate; Tempo, ZoomDel and a synced FreqMod
// into the program). A tempo outside 30..320 BPM is only remembered. A tempo a rule owes
// (hostTempoOwed) is taken over even when it equals the last one remembered. Taking one over is a
// run of the rules by the block, which owns the engine's state; the host's values follow at the
// block's end. True when a tempo was taken over.
bool takeOverHostTempo(EngineValues& s, BlockHooks& hooks) noexcept;

// Tempo and Sync modes: each tap's delay shortened unit by unit to the bar span, its readouts
// renewed and its DelayT stored into the program (and mirrored to the host's values at the block's
// end when it changed); a tap that a tempo change made too short for feedback after processing is
// reported to the hooks; then the zoom range limited to the bars (and a changed ZoomDel stored).
// The block is the only writer of these values while it runs, as it owns the engine's state.
void fitNoteDelays(EngineValues& s, BlockHooks& hooks) noexcept;

// What a block start does to the values in effect before any sample: takeOverHostTempo, then
// fitNoteDelays. The engine's owner also runs it after every change it applies outside a program
// load, and after a rate change or a resume, so changes that meet before one block end as the same
// changes each followed by a block, and what a rule derived reads back at once.
void settleTiming(EngineValues& s, BlockHooks& hooks) noexcept;

// While the LFO follows the bars: its phase re-derived from the host's song position (when the
// host reports one). True when the phase was re-derived.
bool syncLfoToSongPosition(EngineValues& s, BlockHooks& hooks) noexcept;

// Corrects what does not fit the current line (a write position outside the ring, a delay below 0
// or above bufferLength) and sets every tap's read position writePosition - delay on the ring.
void placeReadPositions(EngineValues& s) noexcept;

}  // namespace tapestrine::dsp
