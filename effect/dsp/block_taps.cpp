// processFourTaps / processEightTaps, the processed samples (see block_taps.h). The stages run
// top to bottom in the engine's fixed per-sample order; the numbers are that order's steps.
// Stages still to be built into this engine (modulation, feedback, filters and drive, reverb)
// are named where they belong.
#include "effect/dsp/block_taps.h"

#include <climits>

#include "effect/dsp/block_start.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_chain.h"

namespace tapestrine::dsp {
namespace {

float limitSum(float x) noexcept {
    return x < -kTapLimit ? -kTapLimit : (x > kTapLimit ? kTapLimit : x);
}

}  // namespace

// Every loop over the groups is written out in full (GCC unroll): -O2 leaves a two-pass loop as a
// loop, and that makes the eight-tap path about half again as costly.
template <int Groups>
void processTapSamples(EngineState& s, const BlockIo& io) noexcept {
    static_assert(Groups == 1 || Groups == 2, "one or two groups of four taps");
    const int32_t frames = ringFrames(s.bufferLength);
    DelayLineFrame* lines[kDelayLineCount];
    for (int k = 0; k < kDelayLineCount; ++k) lines[k] = s.delayBuffers[k];
    int32_t readPositions[kTapCount];
    for (int t = 0; t < kTapCount; ++t) readPositions[t] = s.tapReadPositions[t];
    int32_t wp = s.writePosition;

    for (int32_t i = 0; i < io.frames; ++i) {
        const float inL = io.inLeft[i];
        const float inR = io.inRight[i];
        const Vec4 slowGain = Vec4::load(s.slowSmoothGain.data());
        const Vec4 slowPole = Vec4::load(s.slowSmoothPole.data());

        // 1. Counters and meters; the output lanes take the previous sample's output. The
        // counter stops at its top instead of wrapping: it only has to exceed the fade wait.
        if (s.tapFadeCounter < INT32_MAX) ++s.tapFadeCounter;
        max(abs(Vec4::lanes(inL, inR, s.lastOutputLeft, s.lastOutputRight)), Vec4::load(s.peakMeters.data()))
            .store(s.peakMeters.data());

        // 2. Level glide: input gain, wet, dry, reverb amount.
        const Vec4 levels =
            slowGain * Vec4::load(s.levelVector.data()) + slowPole * Vec4::load(s.levelVectorSmoothed.data());
        levels.store(s.levelVectorSmoothed.data());
        const float inputGain = s.levelVectorSmoothed[0];

        // 3. Input into all four lines, replacing what the frame held.
        const Vec4 frameL = Vec4::broadcast(inL * inputGain);
        const Vec4 frameR = Vec4::broadcast(inR * inputGain);
        frameL.store(s.inputFrameLeft.data());
        frameR.store(s.inputFrameRight.data());
        frameL.store(lines[kLineLeftTaps1to4][wp].lane);
        frameL.store(lines[kLineLeftTaps5to8][wp].lane);
        frameR.store(lines[kLineRightTaps1to4][wp].lane);
        frameR.store(lines[kLineRightTaps5to8][wp].lane);

        // 4. Modulation sources (envelope follower, LFO) go here.
        // 5.-6. Feedback sources and the master feedback into all four lines go here.

#pragma GCC unroll 2
        // 7. Tap gain glide; the taps' own feedback into their lanes follows it here.
        for (int g = 0; g < Groups; ++g) glideGroup(s.tapGainSmoothed, s.tapGain, g, slowGain, slowPole);

        // 8. Fades and reads.
        const bool rising = s.tapFadeCounter > s.tapFadeWait;
#pragma GCC unroll 2
        for (int g = 0; g < Groups; ++g)
            fadeAndReadGroup(s, g, rising, lines[kLineLeftTaps1to4 + g], lines[kLineRightTaps1to4 + g], readPositions);

#pragma GCC unroll 2
        // 9. Cutoff modulation goes here; balance glide.
        for (int g = 0; g < Groups; ++g) {
            glideGroup(s.tapBalanceASmoothed, s.tapBalanceA, g, slowGain, slowPole);
            glideGroup(s.tapBalanceBSmoothed, s.tapBalanceB, g, slowGain, slowPole);
        }

        // 10.-11. Tap chain, then the split between the mix and the reverb sends. The groups are
        // added lane by lane before the lanes are summed, so taps 1-4 sum alike in both processors.
        Vec4 mixL = Vec4::zero(), mixR = Vec4::zero(), sendL = Vec4::zero(), sendR = Vec4::zero();
#pragma GCC unroll 2
        for (int g = 0; g < Groups; ++g) {
            const TapGroupOutput out = tapChainGroup(s, g);
            const Vec4 dry = Vec4::load(s.tapReverbDry.group(g));
            const Vec4 send = Vec4::load(s.tapReverbSend.group(g));
            mixL += dry * out.left;
            mixR += dry * out.right;
            sendL += send * out.left;
            sendR += send * out.right;
        }
        const float tapSumLeft = limitSum(sumLanes(mixL));
        const float tapSumRight = limitSum(sumLanes(mixR));
        const float reverbSendLeft = sumLanes(sendL);
        const float reverbSendRight = sumLanes(sendR);

        // 12. Read positions advance for all eight taps.
        for (int32_t& p : readPositions) {
            if (++p == frames) p = 0;
        }

        // 13.-14. Reverb stage and output mix. The reverb stage takes the sends in tap mode and
        // the whole mix in output mode. Until it is built in it delivers its input, as it does
        // while the reverb is not ready: the sends then join the tap sums, and in output mode the
        // output is the mix itself.
        const float dry = s.levelVectorSmoothed[2];
        const float wet = s.levelVectorSmoothed[1];
        float wetLeft = tapSumLeft;
        float wetRight = tapSumRight;
        if (s.reverbOn != 0.0f && s.reverbMode == 0.0f) {
            wetLeft += reverbSendLeft;
            wetRight += reverbSendRight;
        }
        const float outL = dry * s.inputFrameLeft[0] + wet * wetLeft;
        const float outR = dry * s.inputFrameRight[0] + wet * wetRight;
        s.lastOutputLeft = outL;
        s.lastOutputRight = outR;
        io.outLeft[i] = outL;
        io.outRight[i] = outR;
        if (++wp == frames) wp = 0;
    }

    for (int t = 0; t < kTapCount; ++t) s.tapReadPositions[t] = readPositions[t];
    s.writePosition = wp;
}

template void processTapSamples<1>(EngineState&, const BlockIo&) noexcept;
template void processTapSamples<2>(EngineState&, const BlockIo&) noexcept;

}  // namespace tapestrine::dsp
