// The frame every block runs in: block start (processing flags, host tempo, note delays, LFO bar sync, read
// positions), flush-to-zero and denormals-are-zero for the block, then either the bypass or the
// reverb's block start and the processed samples of one or two tap groups or of MULTIFB, and the block end.
// While a host or GUI thread holds
// the engine (engine_hold.h) a block touches nothing of it and passes its input through.
//
// Called by the effect's block processors on the audio thread, and by the engine tests. noexcept, allocation-free, no
// lock and no system call; the caller's MXCSR is restored before it returns.
#pragma once

#include "effect/dsp/block_hooks.h"
#include "effect/dsp/block_io.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// The processor a block runs: four or eight taps, or MULTIFB (eight taps, each its own feedback delay).
enum class TapGroups { Four = 1, Eight = 2, MultiFb = 3 };

// A block is bypassed while POWER is off, the engine is not ready for its rate, a reset is
// requested, a program is being applied, or a delay line is missing.
bool blockBypassed(const EngineState& s, bool applyingPreset) noexcept;

void runBlock(EngineState& s, const BlockIo& io, TapGroups groups, BlockHooks& hooks) noexcept;

}  // namespace tapestrine::dsp
