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

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/master_feedback.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_bank.h"

namespace tapestrine::dsp {

constexpr int kTapGroups = kTapCount / 4;

// Whether the network can add anything to the lines in this block: the master module is on, or
// some tap sends (AmtFBT x TAPtoFB). While neither holds, every pre and post signal is a zero, so
// the sources and each tap's own feedback (steps 5 and 7) are passed over; the post signals are
// still kept, so the sample that finds the network live again reads what it would have read.
inline bool feedbackNetworkLive(const FeedbackState& fb) noexcept {
    return fb.feedbackOn != 0.0f || anyNonZero(Vec4::load(fb.tapFeedbackSend.group(0))) ||
           anyNonZero(Vec4::load(fb.tapFeedbackSend.group(1)));
}

// Every tap's raw read (its own lane of its lines at its read position), by group.
struct RawTapReads {
    Vec4 left[kTapGroups];
    Vec4 right[kTapGroups];
};

inline RawTapReads readRawTaps(const DelayLineFrame* const* lines, const int32_t* readPositions) noexcept {
    RawTapReads raw;
#pragma GCC unroll 2
    for (int g = 0; g < kTapGroups; ++g) {
        raw.left[g] = readTaps<Vec4>(lines[kLineLeftTaps1to4 + g], 4 * g, readPositions);
        raw.right[g] = readTaps<Vec4>(lines[kLineRightTaps1to4 + g], 4 * g, readPositions);
    }
    return raw;
}

// Step 5 with the raw reads of this sample already taken (the block processors keep them for the
// taps' own reads where no tap reads the frame being written).
inline FeedbackInput gatherFeedbackSources(FeedbackState& fb, DelayLineFrame* const* lines,
                                           const int32_t* readPositions, const RawTapReads& raw) noexcept {
    float sumLeft = 0.0f;
    float sumRight = 0.0f;
    for (int t = 0; t < kTapCount; ++t) {
        sumLeft += *fb.tapSendLeft[t];
        sumRight += *fb.tapSendRight[t];
    }
    Vec4::lanes(sumLeft, sumRight, sumLeft, sumRight).store(fb.sendSum.data());

#pragma GCC unroll 2
    for (int g = 0; g < kTapGroups; ++g) {
        const Vec4 send = Vec4::load(fb.tapFeedbackSend.group(g));
        (send * raw.left[g]).store(fb.preFeedbackTapsLeft.group(g));
        (send * raw.right[g]).store(fb.preFeedbackTapsRight.group(g));
    }

    const int32_t selected = fb.selectedFbTap;
    const int32_t at = readPositions[selected];
    fb.selectedTapSignal[0] = lines[kLineLeftTaps1to4 + selected / 4][at].lane[selected % 4];
    fb.selectedTapSignal[1] = lines[kLineRightTaps1to4 + selected / 4][at].lane[selected % 4];
    return {*fb.masterFeedbackInputLeft, *fb.masterFeedbackInputRight};
}

inline FeedbackInput gatherFeedbackSources(FeedbackState& fb, DelayLineFrame* const* lines,
                                           const int32_t* readPositions) noexcept {
    return gatherFeedbackSources(fb, lines, readPositions, readRawTaps(lines, readPositions));
}

template <int Groups>
inline void addOwnFeedback(const FeedbackState& fb, DelayLineFrame* const* lines, int32_t wp) noexcept {
    static_assert(Groups == 1 || Groups == 2, "one or two groups of four taps");
#pragma GCC unroll 2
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

// Lanes from lane0 (one tap on Scalar, four on Vec4); mixShare is the taps' tapReverbDry.
template <typename Lane>
inline void storePostFeedback(FeedbackState& fb, int lane0, Lane mixShare, Lane outLeft, Lane outRight) noexcept {
    const Lane share = Lane::load(fb.tapFeedbackSend.data() + lane0) * mixShare;
    (share * outLeft).store(fb.postFeedbackTapsLeft.data() + lane0);
    (share * outRight).store(fb.postFeedbackTapsRight.data() + lane0);
}

}  // namespace tapestrine::dsp
