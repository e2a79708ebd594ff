// Tempo, note and bar arithmetic of the tap delays: the values the timing rules, resume and the
// block start keep consistent (engine_timing.h, tempo_state.h) and the editor reads back.
//
// Only the engine's owner (engine_state.h) touches them: the rules, resume and rate changes under a
// quiet hold, or the audio thread inside a block (the host's tempo, fitting the delays to the bars,
// a learned controller). Texts and the editor read what the owner publishes.
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

struct TimingState {
    float timeMode = 0.0f;  // 0.0 Time, 0.5 Tempo, 1.0 Sync
    float tempoBpm = 120.0f;
    float lastHostTempo = 120.0f;
    // A rule in Sync mode ran without the host's tempo (the rules call the host only through an
    // answer their owner asked before it entered the engine, and a host that changes TimeMode or
    // Tempo from inside its answer is not asked again): the next block start, which asks before
    // its block enters the engine, takes the host's tempo over even when it is unchanged.
    bool hostTempoOwed = false;
    int32_t noteDivision = 16;
    float noteUnitSamples = 5512.5f;
    float barSamples = 0.0f;
    int32_t barsInBuffer = 1;
    int32_t barSpanSamples = 352800;
    float barSpanFraction = 1.0f;
    float zoomDelay = 18.0f;
    float syncedLfoRate = 0.0f;  // the FreqMod value the LFO's tempo rule last set
};

}  // namespace tapestrine::dsp
