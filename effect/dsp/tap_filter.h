// The tap chain's filter and drive for a run of lanes (one tap on float, four on Vec4): the
// filter gains' glide, and drive before the filter, the filter (tap_biquad.h), the on/off mix,
// drive after the filter and the tap switch.
//
// Header only, inlined into the block processors on the audio thread. noexcept, allocation-free,
// no transcendental maths.
#pragma once

#include "effect/dsp/lane_ops.h"
#include "effect/dsp/tap_biquad.h"
#include "effect/dsp/tap_drive.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

template <typename T>
struct StereoLanes {
    T left;
    T right;
};

// The filter gains and their roots glide towards their targets (7.5 Hz one-pole).
template <typename T>
inline void glideTapFilterGains(TapFilterState& f, int lane0, T slowGain, T slowPole) noexcept {
    using L = LaneTraits<T>;
    const T g =
        slowGain * L::load(f.filterGain.data() + lane0) + slowPole * L::load(f.filterGainSmoothed.data() + lane0);
    const T h = slowGain * L::load(f.filterGainRoot.data() + lane0) +
                slowPole * L::load(f.filterGainRootSmoothed.data() + lane0);
    L::store(g, f.filterGainSmoothed.data() + lane0);
    L::store(h, f.filterGainRootSmoothed.data() + lane0);
}

// dry x u + wet x D(u) on both channels; only dry x u while no lane of the run has wet.
template <typename T>
inline StereoLanes<T> driveStage(T wet, T dry, T k, StereoLanes<T> u) noexcept {
    if (!anyNonZero(wet)) return {dry * u.left, dry * u.right};
    return {dry * u.left + wet * drive(u.left, k), dry * u.right + wet * drive(u.right, k)};
}

// Drive before, filter, on/off mix, drive after, tap switch. in is the tap's signal after gain,
// width and balance; the result still goes through the tap's limit. A stage no lane of the run
// uses is passed over (its wet share is 0 in every lane, so it adds nothing): drive in a position
// no tap chose, and the filter while every tap's filter is off. A tap's filter runs while the
// filter is on, also while the tap itself is off.
template <typename T>
inline StereoLanes<T> runTapFilterAndDrive(TapFilterState& f, const TapDriveState& d, int lane0, T cutoffHz,
                                           const float* tanTable, StereoLanes<T> in, T tapOn) noexcept {
    using L = LaneTraits<T>;
    const auto lanes = [lane0](const Lanes8& block) { return block.data() + lane0; };
    const T k = L::load(lanes(d.driveShape));
    StereoLanes<T> u = driveStage(L::load(lanes(d.preDriveWet)), L::load(lanes(d.preDriveDry)), k, in);

    const T wet = L::load(lanes(f.filterWet));
    const T dry = L::load(lanes(f.filterDry));
    if (anyNonZero(wet)) {
        const Biquad<T> c = tapBiquad(f, lane0, cutoffHz, tanTable);
        u = {dry * u.left + wet * runBiquad(f, kX1Left, lane0, c, u.left),
             dry * u.right + wet * runBiquad(f, kX1Right, lane0, c, u.right)};
    } else {
        u = {dry * u.left, dry * u.right};
    }

    u = driveStage(L::load(lanes(d.postDriveWet)), L::load(lanes(d.postDriveDry)), k, u);
    return {u.left * tapOn, u.right * tapOn};
}

}  // namespace tapestrine::dsp
