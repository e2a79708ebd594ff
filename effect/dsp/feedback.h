// The feedback stage: each tap's own feedback into its lane (taken before or after its processing),
// the master feedback module (source tap or send sum, filter, drive, pan) into every lane, in the
// modes TAPESTRINE, MULTITAP and MULTIFB. The feedback rules set the targets and the routing pointers
// below; the block processors run the module. The master filter's modulated cutoff is the cutoff
// stage's (tap_cutoff.h).
//
// State: written by the feedback rules (any thread, whole values and pointers) and by the block
// processors (audio thread). Every routing pointer points into this state. Reset silences the
// feedback signals and filter states. noexcept, no allocation.
#pragma once

#include <cstdint>

#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

struct FeedbackState {
    FeedbackState() noexcept;
    FeedbackState(const FeedbackState&) = delete;
    FeedbackState& operator=(const FeedbackState&) = delete;

    // Per tap.
    float tapFeedback[kTapCount] = {};
    float tapToFb[kTapCount] = {};
    float tapFeedbackPost[kTapCount] = {};
    Lanes8 tapFeedbackSend{};
    Lanes8 postFeedbackTapsLeft{};
    Lanes8 postFeedbackTapsRight{};
    Lanes8 preFeedbackTapsLeft{};
    Lanes8 preFeedbackTapsRight{};

    // Master feedback module.
    int32_t feedbackMode = 0;  // 0 TAPESTRINE, 1 MULTITAP, 2 MULTIFB
    float feedbackOn = 0.0f;
    float selectFb = 0.0f;
    float savedSelectFb = 1.0f;
    int32_t selectedFbTap = 0;
    float feedbackGain = 0.0f;
    float feedbackPanLeft = 0.0f;
    float feedbackPanRight = 0.0f;
    float feedbackPanLinked = 0.0f;
    int32_t fbFilterType = kStaleFilterType;
    int32_t fbFilterOutput = 0;
    float fbFilterOn = 0.0f;
    float fbDriveOn = 0.0f;
    Lanes4 sendSum{};  // left, right
    Lanes4 masterFeedbackSignal{};
    Lanes4 feedbackGainVector{};
    Lanes4 feedbackPanVector{};
    Lanes4 fbDriveShape{};
    Lanes4 fbFilterQ{};
    Lanes4 fbFilterState[8]{};

    // Routing: what each pointer reads is chosen by the feedback rules.
    float zeroSource = 0.0f;  // always reads 0.0
    float selectedTapSignal[2] = {};
    const float* masterFeedbackInputLeft = &sendSum[0];
    const float* masterFeedbackInputRight = &sendSum[1];
    const float* tapOwnFeedbackLeft[kTapCount] = {};
    const float* tapOwnFeedbackRight[kTapCount] = {};
    const float* tapSendLeft[kTapCount] = {};
    const float* tapSendRight[kTapCount] = {};
};

// The feedback signals and the master filter's states back to silence; routing and targets stay.
void resetFeedback(FeedbackState& s) noexcept;

}  // namespace tapestrine::dsp
