// The stages of one group of four taps inside a processed sample: fade and read, and the chain
// of gain, width and balance up to the limited, switched tap output.
//
// Header only, inlined into processTapSamples (block_taps.cpp) on the audio thread. noexcept,
// allocation-free. Group g is taps 4g+1..4g+4: lanes 4g..4g+3 of every eight-lane block, lines
// kLineLeftTaps1to4 + g and kLineRightTaps1to4 + g.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

constexpr float kTapLimit = 16.0f;  // each tap's output and the sum of the taps stay within +-16

struct TapGroupOutput {
    Vec4 left;
    Vec4 right;
};

// One-pole glide of an eight-lane block's group towards its target.
inline void glideGroup(Lanes8& smoothed, const Lanes8& target, int g, Vec4 gain, Vec4 pole) noexcept {
    (gain * Vec4::load(target.group(g)) + pole * Vec4::load(smoothed.group(g))).store(smoothed.group(g));
}

// Fade (rising once the shared counter has passed the wait) and the read of each tap's own lane
// at its read position: whole frames, no interpolation.
inline void fadeAndReadGroup(EngineState& s, int g, bool rising, const DelayLineFrame* left,
                             const DelayLineFrame* right, const int32_t* readPositions) noexcept {
    Vec4 fade = Vec4::load(s.tapFadeGains.group(g));
    if (rising) {
        fade = min(fade + Vec4::load(s.tapFadeStep.data()), Vec4::broadcast(1.0f));
        fade.store(s.tapFadeGains.group(g));
    }
    // The four lanes are gathered in registers: writing them one by one to memory and loading them
    // back as one vector stalls on the failed store forwarding.
    const int32_t* p = readPositions + 4 * g;
    const Vec4 readLeft = Vec4::lanes(left[p[0]].lane[0], left[p[1]].lane[1], left[p[2]].lane[2], left[p[3]].lane[3]);
    const Vec4 readRight =
        Vec4::lanes(right[p[0]].lane[0], right[p[1]].lane[1], right[p[2]].lane[2], right[p[3]].lane[3]);
    (fade * readLeft).store(s.tapSignalLeft.group(g));
    (fade * readRight).store(s.tapSignalRight.group(g));
}

// Gain, then the width matrix weighted by the balance of each side; the drive and filter stages
// take their place between the balance and the limit.
inline TapGroupOutput tapChainGroup(const EngineState& s, int g) noexcept {
    const Vec4 gain = Vec4::load(s.tapGainSmoothed.group(g));
    const Vec4 xL = Vec4::load(s.tapSignalLeft.group(g)) * gain;
    const Vec4 xR = Vec4::load(s.tapSignalRight.group(g)) * gain;
    const Vec4 sum = Vec4::load(s.tapWidthSum.group(g));
    const Vec4 diff = Vec4::load(s.tapWidthDiff.group(g));
    const Vec4 right = Vec4::load(s.tapBalanceASmoothed.group(g)) * (sum * xR + diff * xL);
    const Vec4 left = Vec4::load(s.tapBalanceBSmoothed.group(g)) * (diff * xR + sum * xL);

    const Vec4 on = Vec4::load(s.tapOnVector.group(g));
    const Vec4 lo = Vec4::broadcast(-kTapLimit);
    const Vec4 hi = Vec4::broadcast(kTapLimit);
    return {clamp(left, lo, hi) * on, clamp(right, lo, hi) * on};
}

}  // namespace tapestrine::dsp
