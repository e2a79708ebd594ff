// The processed samples of processFourTaps and processEightTaps: one algorithm over one or two
// groups of four taps. Groups = 1 runs the tap stages for taps 1-4 only (every block in which
// taps 5-8 are all off); Groups = 2 for taps 1-8. Both write the input into all four delay lines
// and advance all eight read positions, so a tap switched on later finds a filled line.
//
// Called by runBlock (block_frame.h) on the audio thread after the block start, with FTZ/DAZ set.
// noexcept, allocation-free, no transcendental maths; needs every delay line present.
#pragma once

#include "effect/dsp/block_io.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

template <int Groups>
void processTapSamples(EngineState& s, const BlockIo& io) noexcept;

extern template void processTapSamples<1>(EngineState&, const BlockIo&) noexcept;
extern template void processTapSamples<2>(EngineState&, const BlockIo&) noexcept;

// The processed samples of processMultiFb: the eight-tap order with each tap as a delay of its own.
// The input enters only the lanes of taps that are on, each tap feeds back only into its own lane,
// the master feedback module never runs, no tap fades and no tap is switched off, so an off tap
// rings on until its echoes die away.
void processMultiFbSamples(EngineState& s, const BlockIo& io) noexcept;

}  // namespace tapestrine::dsp
