// The test signals tapestrine-render generates besides an impulse, and the summary it prints of what
// went in and came out: enough for a demo or a script to describe a render without reading the WAV.
//
// Callers: tapestrine-render and its tests, on their one thread. Allocates.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/host/wav_io.h"

namespace tapestrine::render {

// One decaying sine burst: 80 ms long, amplitude 0.5 falling with a 20 ms time constant.
struct ToneBurst {
    double startSeconds = 0.0;
    double hz = 0.0;
};

// A buffer of `frames` frames holding the bursts on both channels (bursts that overlap add up; the
// parts that fall outside the buffer are left out).
host::StereoBuffer makeToneBursts(const std::vector<ToneBurst>& bursts, size_t frames, double sampleRate);

struct AudioSummary {
    double seconds = 0.0;
    float peak = 0.0f;  // largest magnitude on either channel
    int onsets = 0;     // sounds that start out of quiet, counted as countOnsets does
};

// Counts the sounds in a buffer: in windows of 10 ms, one onset each time the level (the peak of
// both channels in the window) rises above 0.02 after a window at or below 0.01. A decaying echo
// counts once, however long its tail.
int countOnsets(const host::StereoBuffer& audio);

AudioSummary summarize(const host::StereoBuffer& audio);

}  // namespace tapestrine::render
