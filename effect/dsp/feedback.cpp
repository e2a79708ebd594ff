// The feedback stage's state (see feedback.h).
#include "effect/dsp/feedback.h"

namespace tapestrine::dsp {

FeedbackState::FeedbackState() noexcept {
    // Each tap's own feedback starts silent; its send reads its signal before processing.
    for (int j = 0; j < kTapCount; ++j) {
        tapOwnFeedbackLeft[j] = &zeroSource;
        tapOwnFeedbackRight[j] = &zeroSource;
        tapSendLeft[j] = &preFeedbackTapsLeft[j];
        tapSendRight[j] = &preFeedbackTapsRight[j];
    }
}

void resetFeedback(FeedbackState& s) noexcept {
    s.sendSum.fill(0.0f);
    s.masterFeedbackSignal.fill(0.0f);
    s.postFeedbackTapsLeft.fill(0.0f);
    s.postFeedbackTapsRight.fill(0.0f);
    s.preFeedbackTapsLeft.fill(0.0f);
    s.preFeedbackTapsRight.fill(0.0f);
    for (Lanes4& block : s.fbFilterState) block.fill(0.0f);
    s.selectedTapSignal[0] = 0.0f;
    s.selectedTapSignal[1] = 0.0f;
}

}  // namespace tapestrine::dsp
