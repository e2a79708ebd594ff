// The tap chain's drive and filter stage for a run of lanes (one tap on Scalar, four on Vec4):
// drive before the filter, the filter (tap_biquad.h), the on/off mix, drive after the filter and
// the tap switch, between the tap's balance and its limit (tap_bank.h).
//
// Header only, inlined into the block processors on the audio thread. noexcept, allocation-free,
// no transcendental maths.
#pragma once

#include "effect/dsp/force_inline.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_biquad.h"
#include "effect/dsp/tap_drive.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

// The filter gains and their roots glide towards their targets (7.5 Hz one-pole).
template <typename Lane>
inline void glideTapFilterGains(TapFilterState& f, int lane0, Lane slowGain, Lane slowPole) noexcept {
    glideTaps(f.filterGainSmoothed, f.filterGain, lane0, slowGain, slowPole);
    glideTaps(f.filterGainRootSmoothed, f.filterGainRoot, lane0, slowGain, slowPole);
}

// Whether both filter gain glides of the four taps from lane0 stand still (glideSettled).
inline bool tapFilterGainsSettled(const TapFilterState& f, int lane0, Vec4 slowGain, Vec4 slowPole) noexcept {
    return glideSettled(f.filterGainSmoothed, f.filterGain, lane0, slowGain, slowPole) &&
           glideSettled(f.filterGainRootSmoothed, f.filterGainRoot, lane0, slowGain, slowPole);
}

// dry x u + wet x D(u) on both channels; only dry x u while no lane of the run has wet.
template <typename Lane>
inline TapOutput<Lane> driveStage(Lane wet, Lane dry, Lane k, TapOutput<Lane> u) noexcept {
    if (!anyNonZero(wet)) return {dry * u.left, dry * u.right};
    return {dry * u.left + wet * drive(u.left, k), dry * u.right + wet * drive(u.right, k)};
}

// Whether no tap of the four from lane0 uses its drive or its filter: every wet share 0 and every
// dry share exactly 1, so runTapFilterAndDrive comes to the tap switch alone.
inline bool tapStagesIdle(const TapFilterState& f, const TapDriveState& d, int lane0) noexcept {
    const auto idle = [lane0](const Lanes8& wet, const Lanes8& dry) {
        return !anyNonZero(Vec4::load(wet.data() + lane0)) &&
               sameBits(Vec4::load(dry.data() + lane0), Vec4::broadcast(1.0f));
    };
    return idle(d.preDriveWet, d.preDriveDry) && idle(f.filterWet, f.filterDry) && idle(d.postDriveWet, d.postDriveDry);
}

// Drive before, filter, on/off mix, drive after, tap switch. in is the tap's signal after gain,
// width and balance; the result still goes through the tap's limit. A stage no lane of the run
// uses is passed over (its wet share is 0 in every lane, so it adds nothing): drive in a position
// no tap chose, and the filter while every tap's filter is off. A tap's filter runs while the
// filter is on, also while the tap itself is off.
// polynomialsCurrent as for tapBiquad.
template <typename Lane>
TAPESTRINE_FORCE_INLINE TapOutput<Lane> runTapFilterAndDrive(TapFilterState& f, const TapDriveState& d, int lane0,
                                                             Lane cutoffHz, const float* tanTable, TapOutput<Lane> in,
                                                             Lane tapOn, bool polynomialsCurrent = false) noexcept {
    const auto lanes = [lane0](const Lanes8& block) { return block.data() + lane0; };
    const Lane k = Lane::load(lanes(d.driveShape));
    TapOutput<Lane> u = driveStage(Lane::load(lanes(d.preDriveWet)), Lane::load(lanes(d.preDriveDry)), k, in);

    const Lane wet = Lane::load(lanes(f.filterWet));
    const Lane dry = Lane::load(lanes(f.filterDry));
    if (anyNonZero(wet)) {
        const Biquad<Lane> c = tapBiquad(f, lane0, cutoffHz, tanTable, polynomialsCurrent);
        u = {dry * u.left + wet * runBiquad(f, kX1Left, lane0, c, u.left),
             dry * u.right + wet * runBiquad(f, kX1Right, lane0, c, u.right)};
    } else {
        u = {dry * u.left, dry * u.right};
    }

    u = driveStage(Lane::load(lanes(d.postDriveWet)), Lane::load(lanes(d.postDriveDry)), k, u);
    return {u.left * tapOn, u.right * tapOn};
}

}  // namespace tapestrine::dsp
