// The tap filter and drive stage: per tap a filter of nine kinds with its cutoff modulated by the
// LFO and the envelope follower, and a drive before or after it. The parameter rules set the targets
// below; the block processors glide and run them, between a tap's balance and its limit.
//
// State: written by the filter and drive rules (any thread, whole values or one lane at a time) and
// by the block processors (audio thread). Reset clears the filter states only. noexcept, no
// allocation.
#pragma once

#include <cstdint>

#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

// A filter type no filter has: the next type value sets the filter up afresh.
constexpr int32_t kStaleFilterType = 10;

struct TapFilterState {
    int32_t filterType[kTapCount] = {kStaleFilterType, kStaleFilterType, kStaleFilterType, kStaleFilterType,
                                     kStaleFilterType, kStaleFilterType, kStaleFilterType, kStaleFilterType};
    int32_t filterKind[kTapCount] = {};
    float filterQ[kTapCount] = {};
    float filterOn[kTapCount] = {};
    float modDepth[kTapCount] = {};
    float lfoPhaseSelect[kTapCount] = {};
    const float* tapLfoSource[kTapCount] = {};  // the LFO output that modulates the tap
    float drivePre[kTapCount] = {};
    float driveOn[kTapCount] = {};

    Lanes8 preDriveWet{};
    Lanes8 postDriveWet{};
    Lanes8 preDriveDry = filledLanes8(1.0f);
    Lanes8 postDriveDry = filledLanes8(1.0f);
    Lanes8 driveShape{};
    Lanes8 tapCutoffTarget = filledLanes8(0.5f);
    Lanes8 filterCutoffHz{};
    Lanes8 tapCutoffSmoothed = filledLanes8(0.5f);
    Lanes8 filterGainSmoothed{};
    Lanes8 filterGain{};
    Lanes8 filterGainRootSmoothed{};
    Lanes8 filterGainRoot{};
    Lanes8 modAmountB{};
    Lanes8 modAmountA = filledLanes8(1.0f);
    Lanes8 filterState[8]{};
    Lanes8 filterWet{};
    Lanes8 filterDry = filledLanes8(1.0f);
};

inline void resetTapFilters(TapFilterState& s) noexcept {
    for (Lanes8& block : s.filterState) block.fill(0.0f);
}

}  // namespace tapestrine::dsp
