// The bypassed block: input copied to output bit for bit, each delay-line frame the write
// position passes cleared, the peak meters raised. Nothing else of the engine moves.
//
// Called by runBlock (block_frame.h) on the audio thread once the block start has placed the
// write position on the ring. noexcept, allocation-free; lines that do not exist are skipped.
#pragma once

#include "effect/dsp/block_io.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

void processBypassedSamples(EngineState& s, const BlockIo& io) noexcept;

}  // namespace tapestrine::dsp
