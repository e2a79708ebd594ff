// Each tap's drive: the saturating curve D(x) = k x / (k + |x|) and the selectors that place it
// before the filter, after it, or nowhere. The curve is odd, has slope 1 at 0 and stays below k
// in magnitude; k (driveShape) runs from 100 (barely bends) down to 0.1.
//
// The selectors and the knee are what the drive rules set (engine_state.h: one owner writes them),
// read by every processed sample; the drive has no state of its own. Header only; noexcept, no allocation.
#pragma once

#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

constexpr float kStartDriveShape = 100.0f;  // the knee of DriveT 0

struct TapDriveState {
    float drivePre[kTapCount] = {};  // PreDrvT flags
    float driveOn[kTapCount] = {};   // ActDrvT flags
    // Off: 0, 1, 0, 1; before the filter: 1, 0, 0, 1; after it: 0, 1, 1, 0.
    Lanes8 preDriveWet{};
    Lanes8 preDriveDry = filledLanes8(1.0f);
    Lanes8 postDriveWet{};
    Lanes8 postDriveDry = filledLanes8(1.0f);
    Lanes8 driveShape = filledLanes8(kStartDriveShape);  // k
};

// D(x), lane by lane.
template <typename Lane>
inline Lane drive(Lane x, Lane k) noexcept {
    return k * x / (k + abs(x));
}

}  // namespace tapestrine::dsp
