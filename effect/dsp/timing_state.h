// Tempo, note and bar arithmetic of the tap delays: the values the timing rules, resume and the
// block start keep consistent (engine_timing.h, tempo_state.h) and the editor reads back.
//
// Plain data; written by the timing rules (any thread, whole values), resume (host thread) and the
// block start (audio thread).
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

struct TimingState {
    float timeMode = 0.0f;  // 0.0 Time, 0.5 Tempo, 1.0 Sync
    float tempoBpm = 120.0f;
    float lastHostTempo = 120.0f;
    int32_t noteDivision = 16;
    float noteUnitSamples = 5512.5f;
    float barSamples = 0.0f;
    int32_t barsInBuffer = 1;
    int32_t barSpanSamples = 352800;
    float barSpanFraction = 1.0f;
    float zoomDelay = 18.0f;
};

}  // namespace tapestrine::dsp
