// The delay lines stage: four lines of four-lane frames, one line per channel and group of four
// taps, sharing one write position. Each sample writes the input frame into all four lines (and the
// feedback adds into their lanes there); each tap reads its own lane at its own read position.
//
// State: allocated and released by engine_buffers.h (host thread, engine held); the per-sample
// operations below run on the audio thread inside a block: noexcept, allocation-free. A line that
// is not allocated is skipped by the bypass and never reached by a processed block.
#pragma once

#include <cstdint>

#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

enum DelayLine : int {
    kLineLeftTaps1to4 = 0,
    kLineLeftTaps5to8 = 1,
    kLineRightTaps1to4 = 2,
    kLineRightTaps5to8 = 3,
    kDelayLineCount = 4,
};

// One frame of a line: lane j belongs to tap j of the line's group.
struct alignas(16) DelayLineFrame {
    float lane[4];
};
static_assert(sizeof(DelayLineFrame) == 16, "one aligned frame is four taps");

// Frames of each delay line's ring: the line's length and the guard frame past it, so that every
// delay from 0 to bufferLength samples reads the frame written exactly that many samples earlier.
// Allocation, clearing, read positions and the block processors all size the ring with this.
inline int32_t ringFrames(int32_t bufferLength) noexcept {
    return bufferLength + 1;
}

// The engine's lines are its own; a copy of its values (which only runs the rules) never reads or
// frees the pointers it copied.
struct DelayLineState {
    DelayLineFrame* delayBuffers[kDelayLineCount] = {};  // ringFrames(bufferLength) frames each
    int32_t bufferLength = 352800;                       // frames of each line before its guard frame
    int32_t writePosition = 0;
};

// The input of one sample, replacing what the frame at the write position held: the left frame
// into both left lines, the right one into both right lines.
inline void writeInputFrames(DelayLineFrame* const (&lines)[kDelayLineCount], int32_t wp, Vec4 left,
                             Vec4 right) noexcept {
    left.store(lines[kLineLeftTaps1to4][wp].lane);
    left.store(lines[kLineLeftTaps5to8][wp].lane);
    right.store(lines[kLineRightTaps1to4][wp].lane);
    right.store(lines[kLineRightTaps5to8][wp].lane);
}

// A bypassed sample: the frame at the write position of every line that exists is cleared.
inline void clearFramesAt(DelayLineFrame* const (&lines)[kDelayLineCount], int32_t wp) noexcept {
    for (DelayLineFrame* line : lines) {
        if (line) Vec4::zero().store(line[wp].lane);
    }
}

// One step along the ring.
inline int32_t nextFrame(int32_t position, int32_t frames) noexcept {
    return ++position == frames ? 0 : position;
}

// nextFrame of four positions at once (16-byte aligned), as the block processors advance their
// taps' read positions.
inline void nextFrames4(int32_t* aligned, int32_t frames) noexcept {
    const __m128i next = _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(aligned)), _mm_set1_epi32(1));
    const __m128i wrapped = _mm_andnot_si128(_mm_cmpeq_epi32(next, _mm_set1_epi32(frames)), next);
    _mm_store_si128(reinterpret_cast<__m128i*>(aligned), wrapped);
}

}  // namespace tapestrine::dsp
