// The feedback network's state: the mode and the amounts, switches and routing the feedback rules
// set, and the signals the block processors keep from one sample to the next (each tap's pre and
// post feedback signal, the sum of the MULTITAP sends, the selected tap's raw read, the master
// module's working vector and its filter's history). The master filter's modulated cutoff lives
// with the tap cutoffs (tap_cutoff.h).
//
// Routing: each tap's own feedback, each tap's MULTITAP send and the master module's input are
// pointers into this same state (or at zeroSource), so the per-sample loop reads through them
// with no branch per tap and the mode costs nothing per sample. A pointer is replaced whole, and
// every target lives as long as the state: a sample reads either the old or the new routing.
//
// Ownership and threads: one per effect instance, part of the engine. A copy (the engine's values
// for rules run elsewhere, effect/folded_view.h) keeps the routing pointing into the state it was copied
// from: only a state that runs no samples is ever given one. The parameter side here is what the
// feedback rules set; the signals are the block processors'. Both are written only by the engine's
// owner (engine_state.h), so a new master filter type or the filter switch clears the signals
// directly. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effect/dsp/lanes.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_drive.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

enum FeedbackMode : int32_t { kTapestrine = 0, kMultiTap = 1, kMultiFb = 2 };

// TypeFFB: three outputs of the state-variable filter, three biquads.
enum FeedbackFilterType : int32_t {
    kSvfLowPass,
    kSvfBandPass,
    kSvfHighPass,
    kBiquadLowPass,
    kBiquadBandPass,
    kBiquadHighPass,
    kFeedbackFilterTypeCount,
};

// The master filter's eight state vectors: the state-variable filter's four, then the biquad's.
enum FeedbackFilterSlot : int {
    kSvfScratch,
    kSvfLow,
    kSvfHigh,
    kSvfBand,
    kFbX1,
    kFbX2,
    kFbY1,
    kFbY2,
    kFeedbackFilterSlots,
};
constexpr int kFirstBiquadSlot = kFbX1;

constexpr float kFeedbackLimit = 16.0f;  // the master module's output stays within +-16

struct FeedbackState {
    FeedbackState() noexcept;

    // ---- Parameter side ----
    int32_t feedbackMode = kTapestrine;
    float tapFeedback[kTapCount] = {};      // AmtFBT
    float tapToFb[kTapCount] = {};          // TAPtoFB flags
    float tapFeedbackPost[kTapCount] = {};  // FBPostT as in effect (off while the tap is off or too short)
    Lanes8 tapFeedbackSend{};               // AmtFBT x TAPtoFB of each tap
    float selectFb = 0.0f;
    float savedSelectFb = 1.0f;
    int32_t selectedFbTap = 0;  // 0..7, the tap whose raw read the master module takes outside MULTITAP
    float feedbackOn = 0.0f;    // ActiveFB; 0.0 throughout MULTIFB
    float feedbackGain = 0.0f;
    float feedbackPanLeft = 0.0f;
    float feedbackPanRight = 0.0f;
    float feedbackPanLinked = 0.0f;
    Lanes4 feedbackGainVector{};  // GainFB, linear, in all four lanes
    Lanes4 feedbackPanVector{};   // 1 - PanFB_L, 1 - PanFB_R, PanFB_L, PanFB_R
    float fbFilterOn = 0.0f;
    int32_t fbFilterType = kStaleFilterType;
    int32_t fbFilterOutput = kSvfLowPass;  // the state-variable output of types 0-2
    Lanes4 fbFilterQ{};                    // damping (types 0-2) or Q (types 3-5)
    float fbDriveOn = 0.0f;
    // The drive's knee k; a knee of 0 would make the drive 0/0 at silence.
    Lanes4 fbDriveShape = filledLanes4(kStartDriveShape);

    const float* tapOwnFeedbackLeft[kTapCount];
    const float* tapOwnFeedbackRight[kTapCount];
    const float* tapSendLeft[kTapCount];
    const float* tapSendRight[kTapCount];
    const float* masterFeedbackInputLeft;
    const float* masterFeedbackInputRight;

    // ---- Audio thread: the signals ----
    Lanes8 preFeedbackTapsLeft{};  // send x the tap's raw read, this sample
    Lanes8 preFeedbackTapsRight{};
    Lanes8 postFeedbackTapsLeft{};  // send x the tap's mix share, the previous sample
    Lanes8 postFeedbackTapsRight{};
    Lanes4 sendSum{};  // left, right, left, right
    float selectedTapSignal[2] = {};
    Lanes4 masterFeedbackSignal{};  // lanes 0 and 2 left, 1 and 3 right
    Lanes4 fbFilterState[kFeedbackFilterSlots]{};
    float zeroSource = 0.0f;  // what a silent routing reads; never written
};

// Where tap j's pre and post signals live.
inline const float* preSignalLeft(const FeedbackState& f, int j) noexcept {
    return &f.preFeedbackTapsLeft[static_cast<std::size_t>(j)];
}
inline const float* preSignalRight(const FeedbackState& f, int j) noexcept {
    return &f.preFeedbackTapsRight[static_cast<std::size_t>(j)];
}
inline const float* postSignalLeft(const FeedbackState& f, int j) noexcept {
    return &f.postFeedbackTapsLeft[static_cast<std::size_t>(j)];
}
inline const float* postSignalRight(const FeedbackState& f, int j) noexcept {
    return &f.postFeedbackTapsRight[static_cast<std::size_t>(j)];
}

// Tap j's routing in mode (kTapestrine and kMultiFb alike): in MULTITAP its own feedback is
// silent and its send reads the pre or post signal; otherwise its own feedback reads it and its
// send keeps its target. post is the tap's effective choice (FBPostT, its switch, its delay).
// Feedback is the state whose routing is set: a FeedbackState, or the engine.
template <typename Feedback>
void routeTapFeedback(Feedback& f, int32_t mode, int j, bool post) noexcept {
    if (j < 0 || j >= kTapCount) return;
    const float* left = post ? postSignalLeft(f, j) : preSignalLeft(f, j);
    const float* right = post ? postSignalRight(f, j) : preSignalRight(f, j);
    if (mode == kMultiTap) {
        f.tapOwnFeedbackLeft[j] = &f.zeroSource;
        f.tapOwnFeedbackRight[j] = &f.zeroSource;
        f.tapSendLeft[j] = left;
        f.tapSendRight[j] = right;
    } else {
        f.tapOwnFeedbackLeft[j] = left;
        f.tapOwnFeedbackRight[j] = right;
    }
}

// The master module reads the send sum in MULTITAP, otherwise the selected tap's raw read.
template <typename Feedback>
void routeMasterFeedbackInput(Feedback& f, int32_t mode) noexcept {
    if (mode == kMultiTap) {
        f.masterFeedbackInputLeft = &f.sendSum[0];
        f.masterFeedbackInputRight = &f.sendSum[1];
    } else {
        f.masterFeedbackInputLeft = &f.selectedTapSignal[0];
        f.masterFeedbackInputRight = &f.selectedTapSignal[1];
    }
}

// A new master filter type starts from silence: the module's signal, the taps' pre and post
// signals and all eight filter state vectors.
void clearForNewFilterType(FeedbackState& f) noexcept;

// The master filter switch clears the biquad's history.
void clearFeedbackBiquad(FeedbackState& f) noexcept;

// Every signal and state vector (suspend, reinitialisation); routing and targets stay.
void resetFeedback(FeedbackState& f) noexcept;

}  // namespace tapestrine::dsp
