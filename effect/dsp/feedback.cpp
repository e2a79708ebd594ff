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
