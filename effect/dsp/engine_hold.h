// The hand-over of the engine between the audio thread and the threads that replace its buffers or
// a whole program: while a hold is raised no block touches the engine, and a hold is granted only
// once the block in progress has ended.
//
// The audio thread enters and leaves each block (enterBlock / leaveBlock), and in the same way the
// block's events (enterEvents / leaveBlock): it raises processingBusy, then looks at engineHeld; a
// held engine gets no block at all, only the input copied to the output, and no events. A host or GUI thread raises engineHeld, then waits for processingBusy to
// fall (holdProcessing). Both first store and then load, sequentially consistent, so one of the two
// always sees the other: either the block sees the hold and stays out, or the hold sees the block
// and waits for its end, whose release store hands over everything the block wrote.
//
// Whoever is inside (a block or its events let in, or the thread whose hold found no block running)
// owns the engine's state until it leaves; nobody else writes it meanwhile.
//
// enterBlock, enterEvents, leaveBlock and passInputThrough: audio thread, noexcept, no allocation, no
// lock, no system call (enterBlock reads the coarse tick count once, platform/os/clock.h).
// holdProcessing, tryHoldProcessing and releaseProcessing: host or GUI threads only (the wait yields
// and sleeps); callers serialise their holds among themselves (effect/engine_gate.h).
#pragma once

#include <chrono>
#include <cstdint>

#include "effect/dsp/block_io.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// How long a hold waits for a block in progress before it gives up: far longer than any block.
constexpr std::chrono::milliseconds kBlockWaitLimit{1000};

// How long without a block start before processing counts as paused (the host stopped calling
// process without suspending): four of the host's block periods, at least 50 ms, at most
// kBlockWaitLimit (also when the block size or the rate is not known).
uint32_t blockStallLimitMs(int32_t blockSize, float sampleRate) noexcept;
// The host's block size or rate changed (host thread): the stall limit that follows from them.
inline void setStallLimit(EngineState& s, uint32_t ms) noexcept {
    s.stallLimitMs.store(ms, std::memory_order_relaxed);
}

// Start of a block: marks the blocks as running and stamps the block's start, in one store, with the
// coarse tick count read once (see blocksTakeChanges). False when the engine is held: the caller runs no
// block, only the pass-through, and still calls leaveBlock.
bool enterBlock(EngineState& s) noexcept;
// Start of the events that come with a block (processEvents): the same hand-over, without marking
// that processing has started. False when the engine is held: the caller applies none of them, and
// still calls leaveBlock.
bool enterEvents(EngineState& s) noexcept;
void leaveBlock(EngineState& s) noexcept;

// Bit 0 of EngineState::blockStart.
inline constexpr uint64_t kBlocksRunning = 1;

// Blocks run: one has started since the last resume or suspend, and processing has not been found
// paused since. They take the parameter changes of other threads.
inline bool blocksRunning(const EngineState& s) noexcept {
    return (s.blockStart.load(std::memory_order_acquire) & kBlocksRunning) != 0;
}
// Resume and suspend, under the hold: until the next block, changes run the rules at once (a block
// that was already entering marks the blocks running again at the following one).
inline void markBlocksStopped(EngineState& s) noexcept {
    s.blockStart.fetch_and(~kBlocksRunning, std::memory_order_acq_rel);
}
// Whether the next block start is to take a change made now (any thread but the audio thread inside
// a block): blocks run and the last one started less than the stall limit ago. Otherwise the host
// has stopped calling process without suspending (a stopped transport, a track put to sleep), and
// processing counts as paused from the stall limit after the last block start, whoever asks and
// whether or not anyone asked before: the blocks are marked stopped (unless a block started
// meanwhile) until the next block start, and changes are applied as they come, as while
// suspended. Reads the coarse tick count; never waits, no allocation.
bool blocksTakeChanges(EngineState& s) noexcept;

// The block of a held engine: input to output, nothing else read or written.
void passInputThrough(const BlockIo& io) noexcept;

// Raises the hold and waits for the block in progress to end. True when no block runs any more;
// false when one was still running after `limit` (the hold stays raised either way, so no new block
// starts; the caller must then leave everything that block may use as it is).
bool holdProcessing(EngineState& s, std::chrono::milliseconds limit = kBlockWaitLimit) noexcept;
// The hold without a wait: raised and true when no block runs; lowered again and false when one
// does (that block keeps the engine).
bool tryHoldProcessing(EngineState& s) noexcept;
void releaseProcessing(EngineState& s) noexcept;

}  // namespace tapestrine::dsp
