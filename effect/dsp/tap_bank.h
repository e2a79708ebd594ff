// The tap bank stage: eight taps, each reading its own lane of its delay line at its own delay,
// faded in after a jump of that delay, then gain, the width matrix and the balance of each side,
// and after the tap's drive and filter (tap_filter.h) limited and switched. Taps 1-4 and 5-8 are one group of four lanes each.
//
// State: delays written by the timing rules and the block start; the targets by the tap rules; fades, glides and signals by the block processors. All of
// it only by the engine's owner (engine_state.h). The per-sample steps are templated on
// the lane type: Vec4 runs a group of four taps at once, Scalar one tap, and both give the same
// bits, so the scalar form is the reference in tests. Group or tap t's lanes start at lane `first`
// of every eight-lane block. noexcept, allocation-free, no transcendental maths. The per-sample steps
// are declared inline: a function template that is not gets GCC's small limit for inlining on its
// own judgement, and the sample loops then call them (and spill their registers around each call).
#pragma once

#include <cstdint>

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/lanes.h"
#include "effect/dsp/simd4.h"
#include "parameters/parameter_index.h"

namespace tapestrine::dsp {

constexpr int kTapCount = kTapFamilySize;
constexpr float kTapLimit = 16.0f;  // each tap's output and the sum of the taps stay within +-16

struct TapBankState {
    // Delay bookkeeping: written by the timing rules and the block start.
    int32_t tapNoteUnits[kTapCount] = {};
    int32_t tapDelaySamples[kTapCount] = {};
    int32_t tapDelayMs[kTapCount] = {};
    float tapDelayValue[kTapCount] = {};     // working DelayT: fraction of bufferLength
    float tapDelayFraction[kTapCount] = {};  // the delay shown: fraction of bufferLength
    int32_t tapReadPositions[kTapCount] = {};

    // Fades after a delay jump.
    int32_t tapFadeWait = 22050;  // samples a restarted fade waits before it rises
    int32_t tapFadeCounter = 0;   // samples since the last fade restart
    Lanes8 tapFadeGains = filledLanes8(1.0f);
    Lanes4 tapFadeStep = filledLanes4(2.0f / 44100.0f);

    // Per-tap targets (tap rules) and their glided copies.
    float tapOn[kTapCount] = {};
    float tapLinked[kTapCount] = {};
    float tapWidthMid[kTapCount] = {};
    float tapWidthSide[kTapCount] = {};
    float tapReverbOn[kTapCount] = {};
    float tapPadMode = 0.0f;
    Lanes8 tapOnVector{};
    Lanes8 tapGain{};
    Lanes8 tapGainSmoothed{};
    Lanes8 tapWidthSum{};
    Lanes8 tapWidthDiff{};
    Lanes8 tapBalanceA{};  // right side, half of each factor
    Lanes8 tapBalanceASmoothed{};
    Lanes8 tapBalanceB{};  // left side
    Lanes8 tapBalanceBSmoothed{};
    Lanes8 tapReverbSend{};
    Lanes8 tapReverbDry = filledLanes8(1.0f);

    // The faded read signal of the current sample (also an envelope follower source).
    Lanes8 tapSignalLeft{};
    Lanes8 tapSignalRight{};
};

// A group's output for one sample.
template <typename Lane>
struct TapOutput {
    Lane left;
    Lane right;
};

// Running state back to silence: fades at full gain, no signal. Delays and targets stay.
inline void resetTapBank(TapBankState& s) noexcept {
    s.tapFadeGains.fill(1.0f);
    s.tapSignalLeft.fill(0.0f);
    s.tapSignalRight.fill(0.0f);
}

// One-pole glide of the lanes from `first` towards their target.
template <typename Lane>
inline void glideTaps(Lanes8& smoothed, const Lanes8& target, int first, Lane gain, Lane pole) noexcept {
    (gain * Lane::load(target.data() + first) + pole * Lane::load(smoothed.data() + first))
        .store(smoothed.data() + first);
}

// Whether one glide step leaves the four lanes from `first` as they are, bit for bit. While the
// target and the speed stay as they are (a block: the rules change them between blocks), every
// further step does the same, so the block may pass the glide over and keep the same values.
inline bool glideSettled(const Lanes8& smoothed, const Lanes8& target, int first, Vec4 gain, Vec4 pole) noexcept {
    const Vec4 now = Vec4::load(smoothed.data() + first);
    return sameBits(gain * Vec4::load(target.data() + first) + pole * now, now);
}

// Each tap's read of its own lane of `line` at its read position, for the lanes from `first`. The
// four reads are gathered in registers: stored one by one and loaded back as one vector, they stall
// on the failed store forwarding.
template <typename Lane>
inline Lane readTaps(const DelayLineFrame* line, int first, const int32_t* readPositions) noexcept {
    const int32_t* p = readPositions + first;
    if constexpr (Lane::kWidth == 4) {
        // A four-lane step starts at a group's first tap, so its lane j is the tap's lane in the line.
        return Lane::lanes(line[p[0]].lane[0], line[p[1]].lane[1], line[p[2]].lane[2], line[p[3]].lane[3]);
    } else {
        return Lane::broadcast(line[p[0]].lane[first % 4]);
    }
}

// Fade (rising once the shared counter has passed the wait) and each tap's read of its own lane of
// `left` and `right` at its read position: whole frames, no interpolation. fadeTaps takes the
// reads already made.
template <typename Lane>
inline void fadeTaps(TapBankState& s, int first, bool rising, Lane readLeft, Lane readRight) noexcept {
    Lane fade = Lane::load(s.tapFadeGains.data() + first);
    if (rising) {
        // The step is the same in all four lanes.
        fade = min(fade + Lane::load(s.tapFadeStep.data()), Lane::broadcast(1.0f));
        fade.store(s.tapFadeGains.data() + first);
    }
    (fade * readLeft).store(s.tapSignalLeft.data() + first);
    (fade * readRight).store(s.tapSignalRight.data() + first);
}

template <typename Lane>
inline void fadeAndReadTaps(TapBankState& s, int first, bool rising, const DelayLineFrame* left,
                            const DelayLineFrame* right, const int32_t* readPositions) noexcept {
    fadeTaps<Lane>(s, first, rising, readTaps<Lane>(left, first, readPositions),
                   readTaps<Lane>(right, first, readPositions));
}

// Gain, then the width matrix weighted by the balance of each side: what the tap's drive and
// filter stage (tap_filter.h) takes.
template <typename Lane>
inline TapOutput<Lane> tapBalance(const TapBankState& s, int first) noexcept {
    const Lane gain = Lane::load(s.tapGainSmoothed.data() + first);
    const Lane xL = Lane::load(s.tapSignalLeft.data() + first) * gain;
    const Lane xR = Lane::load(s.tapSignalRight.data() + first) * gain;
    const Lane sum = Lane::load(s.tapWidthSum.data() + first);
    const Lane diff = Lane::load(s.tapWidthDiff.data() + first);
    const Lane right = Lane::load(s.tapBalanceASmoothed.data() + first) * (sum * xR + diff * xL);
    const Lane left = Lane::load(s.tapBalanceBSmoothed.data() + first) * (diff * xR + sum * xL);
    return {left, right};
}

// After the drive and filter stage: the tap's limit, then its switch.
template <typename Lane>
inline TapOutput<Lane> limitTap(const TapBankState& s, int first, TapOutput<Lane> x) noexcept {
    const Lane on = Lane::load(s.tapOnVector.data() + first);
    const Lane lo = Lane::broadcast(-kTapLimit);
    const Lane hi = Lane::broadcast(kTapLimit);
    return {clamp(x.left, lo, hi) * on, clamp(x.right, lo, hi) * on};
}

}  // namespace tapestrine::dsp
