// The taps' side of the feedback network, in the order a processed sample runs it:
//   step 5  gatherFeedbackSources: the sum of the MULTITAP sends (formed first, so a pre send
//           enters with the previous sample's value), each tap's pre signal (send amount x its
//           raw read, before this sample's feedback is added), the selected tap's raw read, and
//           the master module's input through its pointers;
//   step 7  addOwnFeedback: each tap's own feedback, through its pointer, into its own lane of
//           the frame at the write position (a pre signal of this sample, a post signal of the
//           previous one);
//   step 11 storePostFeedback: each tap's post signal, send amount x mix share x its output.
// So a pre repeat comes back after the tap's delay D and a post repeat after D + 1; in MULTITAP
// the sends reach the lines through the master module, after D + 1 either way.
//
// Header only, inlined into the block processors on the audio thread. noexcept, allocation-free.
// The sources read all eight taps whatever the processor; the own feedback and the post signals
// run for the processor's groups of four taps (group g: lanes 4g..4g+3, lines kLine*Taps1to4 + g).
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/feedback_state.h"
#include "effect/dsp/lane_ops.h"
#include "effect/dsp/master_feedback.h"
#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

constexpr int kTapGroups = kTapCount / 4;

inline FeedbackInput gatherFeedbackSources(FeedbackState& fb, DelayLineFrame* const* lines,
                                           const int32_t* readPositions) noexcept {
    float sumLeft = 0.0f;
    float sumRight = 0.0f;
    for (int t = 0; t < kTapCount; ++t) {
        sumLeft += *fb.tapSendLeft[t];
        sumRight += *fb.tapSendRight[t];
    }
    Vec4::lanes(sumLeft, sumRight, sumLeft, sumRight).store(fb.sendSum.data());

    alignas(16) float rawLeft[kTapCount];
    alignas(16) float rawRight[kTapCount];
    for (int t = 0; t < kTapCount; ++t) {
        const int g = t / 4;
        const int32_t p = readPositions[t];
        rawLeft[t] = lines[kLineLeftTaps1to4 + g][p].lane[t % 4];
        rawRight[t] = lines[kLineRightTaps1to4 + g][p].lane[t % 4];
    }
    for (int g = 0; g < kTapGroups; ++g) {
        const Vec4 send = Vec4::load(fb.tapFeedbackSend.group(g));
        (send * Vec4::load(rawLeft + 4 * g)).store(fb.preFeedbackTapsLeft.group(g));
        (send * Vec4::load(rawRight + 4 * g)).store(fb.preFeedbackTapsRight.group(g));
    }

    const int32_t selected = fb.selectedFbTap;
    fb.selectedTapSignal[0] = rawLeft[selected];
    fb.selectedTapSignal[1] = rawRight[selected];
    return {*fb.masterFeedbackInputLeft, *fb.masterFeedbackInputRight};
}

template <int Groups>
inline void addOwnFeedback(const FeedbackState& fb, DelayLineFrame* const* lines, int32_t wp) noexcept {
    static_assert(Groups == 1 || Groups == 2, "one or two groups of four taps");
    for (int g = 0; g < Groups; ++g) {
        const int t = 4 * g;
        const Vec4 left = Vec4::lanes(*fb.tapOwnFeedbackLeft[t], *fb.tapOwnFeedbackLeft[t + 1],
                                      *fb.tapOwnFeedbackLeft[t + 2], *fb.tapOwnFeedbackLeft[t + 3]);
        const Vec4 right = Vec4::lanes(*fb.tapOwnFeedbackRight[t], *fb.tapOwnFeedbackRight[t + 1],
                                       *fb.tapOwnFeedbackRight[t + 2], *fb.tapOwnFeedbackRight[t + 3]);
        float* frameLeft = lines[kLineLeftTaps1to4 + g][wp].lane;
        float* frameRight = lines[kLineRightTaps1to4 + g][wp].lane;
        (Vec4::load(frameLeft) + left).store(frameLeft);
        (Vec4::load(frameRight) + right).store(frameRight);
    }
}

// Lanes from lane0 (one tap on float, four on Vec4); mixShare is the taps' tapReverbDry.
template <typename T>
inline void storePostFeedback(FeedbackState& fb, int lane0, T mixShare, T outLeft, T outRight) noexcept {
    using L = LaneTraits<T>;
    const T share = L::load(fb.tapFeedbackSend.data() + lane0) * mixShare;
    L::store(share * outLeft, fb.postFeedbackTapsLeft.data() + lane0);
    L::store(share * outRight, fb.postFeedbackTapsRight.data() + lane0);
}

}  // namespace tapestrine::dsp
