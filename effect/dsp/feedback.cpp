// The feedback network's state and routing (see feedback.h).
#include "effect/dsp/feedback.h"

namespace tapestrine::dsp {

FeedbackState::FeedbackState() noexcept {
    // Until the mode is first applied: no own feedback, pre sends, the master module on the sum.
    for (int j = 0; j < kTapCount; ++j) {
        tapOwnFeedbackLeft[j] = &zeroSource;
        tapOwnFeedbackRight[j] = &zeroSource;
        tapSendLeft[j] = preSignalLeft(*this, j);
        tapSendRight[j] = preSignalRight(*this, j);
    }
    masterFeedbackInputLeft = &sendSum[0];
    masterFeedbackInputRight = &sendSum[1];
}

void routeTapFeedback(FeedbackState& f, int32_t mode, int j, bool post) noexcept {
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

void routeMasterFeedbackInput(FeedbackState& f, int32_t mode) noexcept {
    if (mode == kMultiTap) {
        f.masterFeedbackInputLeft = &f.sendSum[0];
        f.masterFeedbackInputRight = &f.sendSum[1];
    } else {
        f.masterFeedbackInputLeft = &f.selectedTapSignal[0];
        f.masterFeedbackInputRight = &f.selectedTapSignal[1];
    }
}

void clearForNewFilterType(FeedbackState& f) noexcept {
    f.masterFeedbackSignal.fill(0.0f);
    f.preFeedbackTapsLeft.fill(0.0f);
    f.preFeedbackTapsRight.fill(0.0f);
    f.postFeedbackTapsLeft.fill(0.0f);
    f.postFeedbackTapsRight.fill(0.0f);
    for (Lanes4& block : f.fbFilterState) block.fill(0.0f);
}

void clearFeedbackBiquad(FeedbackState& f) noexcept {
    for (int k = kFirstBiquadSlot; k < kFeedbackFilterSlots; ++k) f.fbFilterState[k].fill(0.0f);
}

void resetFeedback(FeedbackState& f) noexcept {
    clearForNewFilterType(f);
    f.sendSum.fill(0.0f);
    f.selectedTapSignal[0] = 0.0f;
    f.selectedTapSignal[1] = 0.0f;
}

}  // namespace tapestrine::dsp
