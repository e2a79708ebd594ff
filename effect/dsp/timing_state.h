// Tempo, note and bar arithmetic of the tap delays: the values the timing rules, resume and the
// block start keep consistent (engine_timing.h, tempo_state.h) and the editor reads back.
//
// One writer at a time, the engine's owner (engine_state.h): the rules, resume and rate changes
// under a quiet hold, or the audio thread inside a block (the host's tempo, fitting the delays to
// the bars, a learned controller). Texts and the editor read them back meanwhile on other threads:
// each value is a relaxed atomic.
#pragma once

#include <cstdint>

#include "effect/dsp/shared_float.h"

namespace tapestrine::dsp {

struct TimingState {
    SharedFloat timeMode{0.0f};  // 0.0 Time, 0.5 Tempo, 1.0 Sync
    SharedFloat tempoBpm{120.0f};
    SharedFloat lastHostTempo{120.0f};
    // A rule in Sync mode ran without the host's tempo (the rules call the host only through an
    // answer their owner asked before it entered the engine, and a host that changes TimeMode or
    // Tempo from inside its answer is not asked again): the next block start, which asks before
    // its block enters the engine, takes the host's tempo over even when it is unchanged.
    bool hostTempoOwed = false;
    SharedInt32 noteDivision{16};
    SharedFloat noteUnitSamples{5512.5f};
    SharedFloat barSamples{0.0f};
    SharedInt32 barsInBuffer{1};
    SharedInt32 barSpanSamples{352800};
    SharedFloat barSpanFraction{1.0f};
    SharedFloat zoomDelay{18.0f};
    SharedFloat syncedLfoRate{0.0f};  // the FreqMod value the LFO's tempo rule last set
};

}  // namespace tapestrine::dsp
