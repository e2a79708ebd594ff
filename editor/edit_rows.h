// The eleven edit rows of the editor's display: for each, the name the value line shows, the
// display tag of tap 0's bar (tap i's is that + i), the parameter of tap 0 that the bars stand for,
// and how the graph view shows the row: the row of the graph background and where the bars start
// (at the bottom, or in the middle for values that swing around a centre).
//
// Constants only; any thread.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"

namespace tapestrine::editor {

struct EditRowInfo {
    const char* name;
    int32_t firstDisplayTag;
    int32_t firstParameter;
    int32_t graphMode;
    bool baseAtBottom;
};

inline constexpr int kEditRowCount = 11;

inline constexpr EditRowInfo kEditRows[kEditRowCount] = {
    {"TAP GAIN", kGainTap0Display, kGainTap0, 2, false},
    {"TAP WIDTH", kWidthTap0Display, kWidthTap0, 3, false},
    {"TAP BAL", kPanTap0Display, kPanTap0, 2, false},
    {"FLT FREQ", kCutFilter0Display, kCutFilter0, 1, true},
    {"FLT RESO", kResoBandFilter0Display, kResoBandFilter0, 1, true},
    {"FLT GAIN", kGainFilter0Display, kGainFilter0, 2, false},
    {"MOD SOURCE", kSourceFilter0Display, kSourceFilter0, 2, false},
    {"MOD DEPTH", kDepthFilter0Display, kDepthFilter0, 2, false},
    {"TAP DRIVE", kSaturationDrv0Display, kSaturationDrv0, 1, true},
    {"TAP REVERB", kDryWetRev0Display, kDryWetRev0, 1, true},
    {"TAP FB AMT", kAmtTap0Display, kAmtTap0, 1, true},
};

// The row's entry; null for a row outside 0-10.
inline const EditRowInfo* editRowInfo(int row) {
    return row >= 0 && row < kEditRowCount ? &kEditRows[row] : nullptr;
}

}  // namespace tapestrine::editor
