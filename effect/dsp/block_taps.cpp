// processFourTaps / processEightTaps / processMultiFb, the processed samples (see block_taps.h). Each
// sample runs the stages top to bottom in the engine's fixed order; the numbers are that order's
// steps. MULTIFB runs the eight-tap order with its own input, reads and tap switch, and without the
// master feedback module.
#include "effect/dsp/block_taps.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "effect/dsp/block_start.h"
#include "effect/dsp/delay_lines.h"
#include "effect/dsp/feedback_taps.h"
#include "effect/dsp/level_stage.h"
#include "effect/dsp/master_feedback.h"
#include "effect/dsp/modulation_sources.h"
#include "effect/dsp/output_mix.h"
#include "effect/dsp/simd4.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_filter.h"

namespace tapestrine::dsp {
namespace {

// A NaN or infinite input sample enters the engine as silence: once in a delay line it would come
// back from every tap, and again with every pass of feedback. (x - x is 0 only for finite x.)
float finiteOrSilence(float x) noexcept {
    return x - x == 0.0f ? x : 0.0f;
}

// A tap's limit without its switch (MULTIFB).
TapOutput<Vec4> limitUnswitched(TapOutput<Vec4> x) noexcept {
    const Vec4 lo = Vec4::broadcast(-kTapLimit);
    const Vec4 hi = Vec4::broadcast(kTapLimit);
    return {clamp(x.left, lo, hi), clamp(x.right, lo, hi)};
}

// What the block decides once, before its first sample. Glides already at rest stay there for the
// whole block (targets change between blocks), so the block passes them over: the levels, and per
// group the tap gains, balances, filter gains and unmodulated cutoffs. In a group whose filter
// gains stand still the filters' polynomials, renewed if at all by the block's first sample, stay
// current for the rest of it. A group whose taps use neither drive nor filter in this block goes
// from its balance straight to the tap switch.
struct BlockDecisions {
    bool reverbOn;  // ActRev, read once: the whole block runs with or without the reverb
    bool feedbackLive;
    bool levelsStill;
    bool gainStill[kTapGroups], balanceStill[kTapGroups], filterGainsStill[kTapGroups], cutoffsStill[kTapGroups];
    bool stagesIdle[kTapGroups], fadesComplete[kTapGroups];

    // The plain block: every decision above takes the cheap way, and nothing reads the LFO's
    // outputs (no cutoff is modulated and the feedback network is not live).
    bool quiet(int groups, bool multiFb) const noexcept {
        bool all = !reverbOn && !feedbackLive && levelsStill;
        for (int g = 0; g < groups; ++g) {
            all = all && gainStill[g] && balanceStill[g] && filterGainsStill[g] && cutoffsStill[g] && stagesIdle[g] &&
                  (multiFb || fadesComplete[g]);
        }
        return all;
    }
};

template <int Groups>
BlockDecisions decideBlock(EngineState& s) noexcept {
    BlockDecisions d{};
    const TapBankState& taps = s;
    const Vec4 slowGain = Vec4::load(s.slowSmoothGain.data());
    const Vec4 slowPole = Vec4::load(s.slowSmoothPole.data());
    const Vec4 fastGain = Vec4::load(s.fastSmoothGain.data());
    const Vec4 fastPole = Vec4::load(s.fastSmoothPole.data());
    d.reverbOn = s.reverbOn != 0.0f;
    d.feedbackLive = feedbackNetworkLive(s);
    d.levelsStill = levelsSettled(s, slowGain, slowPole);
#pragma GCC unroll 2
    for (int g = 0; g < Groups; ++g) {
        d.stagesIdle[g] = tapStagesIdle(s, s, 4 * g);
        d.gainStill[g] = glideSettled(s.tapGainSmoothed, taps.tapGain, 4 * g, slowGain, slowPole);
        d.balanceStill[g] = glideSettled(s.tapBalanceASmoothed, taps.tapBalanceA, 4 * g, slowGain, slowPole) &&
                            glideSettled(s.tapBalanceBSmoothed, taps.tapBalanceB, 4 * g, slowGain, slowPole);
        d.filterGainsStill[g] = tapFilterGainsSettled(s, 4 * g, slowGain, slowPole);
        d.cutoffsStill[g] = tapCutoffsSettled(s, 4 * g, fastGain, fastPole);
        d.fadesComplete[g] = sameBits(Vec4::load(s.tapFadeGains.group(g)), Vec4::broadcast(1.0f));
    }
    return d;
}

// Every loop over the groups is written out in full (GCC unroll): -O2 leaves a two-pass loop as a
// loop, and that makes the eight-tap path about half again as costly. Quiet is the plain block
// (BlockDecisions::quiet): its decisions are constants, so its samples test none of them, and the
// LFO, whose outputs nothing reads, is stepped through the block at once after the samples.
template <int Groups, bool MultiFb, bool Quiet>
void runProcessedSamples(EngineState& s, const BlockIo& io, const BlockDecisions& d) noexcept {
    static_assert(Groups == 1 || Groups == 2, "one or two groups of four taps");
    static_assert(!MultiFb || Groups == 2, "MULTIFB runs all eight taps");
    const int32_t frames = ringFrames(s.bufferLength);
    DelayLineFrame* lines[kDelayLineCount];
    for (int k = 0; k < kDelayLineCount; ++k) lines[k] = s.delayBuffers[k];
    alignas(16) int32_t readPositions[kTapCount];
    for (int t = 0; t < kTapCount; ++t) readPositions[t] = s.tapReadPositions[t];
    int32_t wp = s.writePosition;
    // Block-owned state the loop steps in every sample (meters, LFO, follower), kept in locals (a
    // store into a line or the output could otherwise alias it) and written back after the loop.
    BlockMeters meters = BlockMeters::start(s);
    LfoState& lfoState = s;
    LfoState lfo = blockLfo(lfoState);
    EnvelopeState& followerState = s;
    EnvelopeState follower = followerState;
    const float* const followerLeft = follower.followerInputLeft;
    const float* const followerRight = follower.followerInputRight;
    const float* const inLeft = io.inLeft;
    const float* const inRight = io.inRight;
    float* const outLeft = io.outLeft;
    float* const outRight = io.outRight;
    const int32_t blockFrames = io.frames;
    const bool reverbOn = !Quiet && d.reverbOn;
    DenormalOffset denormalOffset;
    const TapBankState& taps = s;
    // The fade counter counts the samples since a fade restart and stops at its top instead of
    // wrapping (it only has to exceed the fade wait). Sample i sees it at min(start + i + 1, top),
    // so the fades rise from sample wait - start on (never while the wait is at the top).
    const int64_t counterStart = s.tapFadeCounter;
    const int64_t fadeWait = taps.tapFadeWait;
    const int64_t risingFrom = fadeWait >= INT32_MAX ? INT64_MAX : std::max<int64_t>(0, fadeWait - counterStart);
    const MasterFeedbackTables masterTables{s.svfCoefficientTable, s.biquadTanTable, s.octaveRatioTable,
                                            s.fastSmoothGain[0], s.fastSmoothPole[0]};
    const bool feedbackLive = !Quiet && d.feedbackLive;
    const Vec4 slowGain = Vec4::load(s.slowSmoothGain.data());
    const Vec4 slowPole = Vec4::load(s.slowSmoothPole.data());
    const Vec4 fastGain = Vec4::load(s.fastSmoothGain.data());
    const Vec4 fastPole = Vec4::load(s.fastSmoothPole.data());

    const bool levelsStill = Quiet || d.levelsStill;
    bool gainStill[Groups], balanceStill[Groups], filterGainsStill[Groups], cutoffsStill[Groups];
    bool stagesIdle[Groups], fadesComplete[Groups];
#pragma GCC unroll 2
    for (int g = 0; g < Groups; ++g) {
        gainStill[g] = Quiet || d.gainStill[g];
        balanceStill[g] = Quiet || d.balanceStill[g];
        filterGainsStill[g] = Quiet || d.filterGainsStill[g];
        cutoffsStill[g] = Quiet || d.cutoffsStill[g];
        stagesIdle[g] = Quiet || d.stagesIdle[g];
        fadesComplete[g] = Quiet || d.fadesComplete[g];
    }

    // While no tap reads the frame a sample writes (a delay of 0), the feedback sources' raw reads
    // serve the taps' reads too: nothing else is written between them. Every read position moves
    // with the write position, so this holds for the whole block.
    bool readsApart = true;
    for (int t = 0; t < kTapCount; ++t) readsApart = readsApart && readPositions[t] != wp;
    const bool shareReads = feedbackLive && readsApart;

    for (int32_t i = 0; i < blockFrames; ++i) {
        const float inL = finiteOrSilence(inLeft[i]);
        const float inR = finiteOrSilence(inRight[i]);

        // 1. Meters (the fade counter is counted for the block, above).
        meters.raise(inL, inR);

        // 2.-3. Level glide, then the input into all four lines, replacing what the frames held. In
        // MULTIFB only the lanes of taps that are on take it.
        if (!levelsStill) glideLevels(s, slowGain, slowPole);
        // (The state's copy is where the follower may take its source.)
        const InputFrames input = inputFrames(s, inL, inR);
        keepInputFrames(s, input);
        if constexpr (MultiFb) {
#pragma GCC unroll 2
            for (int g = 0; g < 2; ++g) {
                const Vec4 on = Vec4::load(taps.tapOnVector.group(g));
                (input.left * on).store(lines[kLineLeftTaps1to4 + g][wp].lane);
                (input.right * on).store(lines[kLineRightTaps1to4 + g][wp].lane);
            }
        } else {
            writeInputFrames(lines, wp, input.left, input.right);
        }

        // 4. Modulation sources: the envelope follower on its source (in every sample, read or
        // not), then the LFO. The plain block reads neither in its samples: its follower carries
        // only its levels from sample to sample, and the window, its output and the LFO follow
        // once after the samples.
        ModulationValues mod{};
        if constexpr (Quiet) {
            advanceEnvelopeLevels(follower, followedLevel(*followerLeft, *followerRight));
        } else {
            mod = runModulationSources(lfo, follower, *followerLeft, *followerRight, s.lfoSineTable, s.squareTable);
        }

        // 5.-6. Feedback sources of all eight taps, then the master feedback module into all four
        // lines (never in MULTIFB).
        // (Passed over while the network is not live: nothing of it reaches the lines.)
        RawTapReads raw;  // read only while the network is live
        if (feedbackLive) {
            raw = readRawTaps(lines, readPositions);
            const FeedbackInput feedbackIn = gatherFeedbackSources(s, lines, readPositions, raw);
            if constexpr (!MultiFb) runMasterFeedbackStep(s, s, mod, masterTables, feedbackIn, lines, wp);
        }

#pragma GCC unroll 2
        // 7. Tap gain glide and each tap's own feedback into its lane.
        for (int g = 0; g < Groups; ++g) {
            if (!gainStill[g]) glideTaps(s.tapGainSmoothed, taps.tapGain, 4 * g, slowGain, slowPole);
        }
        if (feedbackLive) addOwnFeedback<Groups>(s, lines, wp);

        // 8. Fades and reads; MULTIFB reads without a fade, and so does a group whose fades are all
        // complete (a fade at 1 stays there and leaves the read as it is).
        const bool rising = i >= risingFrom;
#pragma GCC unroll 2
        for (int g = 0; g < Groups; ++g) {
            if ((MultiFb || fadesComplete[g]) && shareReads) {
                raw.left[g].store(s.tapSignalLeft.group(g));
                raw.right[g].store(s.tapSignalRight.group(g));
            } else if (MultiFb || fadesComplete[g]) {
                readTaps<Vec4>(lines[kLineLeftTaps1to4 + g], 4 * g, readPositions).store(s.tapSignalLeft.group(g));
                readTaps<Vec4>(lines[kLineRightTaps1to4 + g], 4 * g, readPositions).store(s.tapSignalRight.group(g));
            } else if (shareReads) {
                fadeTaps<Vec4>(s, 4 * g, rising, raw.left[g], raw.right[g]);
            } else {
                fadeAndReadTaps<Vec4>(s, 4 * g, rising, lines[kLineLeftTaps1to4 + g], lines[kLineRightTaps1to4 + g],
                                      readPositions);
            }
        }

        // 9. Cutoff modulation, then the balance and filter gain glides.
        Vec4 cutoffHz[Groups];
#pragma GCC unroll 2
        for (int g = 0; g < Groups; ++g) {
            cutoffHz[g] = cutoffsStill[g] ? Vec4::load(s.tapCutoffSmoothed.group(g))
                                          : modulateTapCutoffs<Vec4>(s, 4 * g, mod.envelope, mod.lfoA, mod.lfoB,
                                                                     s.octaveRatioTable, fastGain, fastPole);
            if (!balanceStill[g]) {
                glideTaps(s.tapBalanceASmoothed, taps.tapBalanceA, 4 * g, slowGain, slowPole);
                glideTaps(s.tapBalanceBSmoothed, taps.tapBalanceB, 4 * g, slowGain, slowPole);
            }
            if (!filterGainsStill[g]) glideTapFilterGains(s, 4 * g, slowGain, slowPole);
        }

        // 10.-11. Tap chain (gain, width and balance; drive and filter; limit and switch), then each
        // tap's post feedback signal and the split between the mix and the reverb sends. The groups
        // are added lane by lane before the lanes are summed, so taps 1-4 sum alike in both
        // processors. MULTIFB switches no tap: an off tap keeps sounding until its echoes die away.
        Vec4 mixL = Vec4::zero(), mixR = Vec4::zero(), sendL = Vec4::zero(), sendR = Vec4::zero();
#pragma GCC unroll 2
        for (int g = 0; g < Groups; ++g) {
            const Vec4 on = MultiFb ? Vec4::broadcast(1.0f) : Vec4::load(taps.tapOnVector.group(g));
            const TapOutput<Vec4> balanced = tapBalance<Vec4>(s, 4 * g);
            const TapOutput<Vec4> shaped = stagesIdle[g]
                                               ? TapOutput<Vec4>{balanced.left * on, balanced.right * on}
                                               : runTapFilterAndDrive<Vec4>(s, s, 4 * g, cutoffHz[g], s.biquadTanTable,
                                                                            balanced, on, filterGainsStill[g] && i > 0);
            const TapOutput<Vec4> out = MultiFb ? limitUnswitched(shaped) : limitTap<Vec4>(s, 4 * g, shaped);
            const Vec4 dry = Vec4::load(taps.tapReverbDry.group(g));
            const Vec4 send = Vec4::load(taps.tapReverbSend.group(g));
            // While the network is not live only the block's last post signals are read (by the
            // first sample that finds it live again).
            if (feedbackLive || i + 1 == blockFrames) storePostFeedback<Vec4>(s, 4 * g, dry, out.left, out.right);
            mixL += dry * out.left;
            mixR += dry * out.right;
            if (reverbOn) {
                sendL += send * out.left;
                sendR += send * out.right;
            }
        }
        // (The sends stay 0 while the reverb is off: it reads them only while on.)
        const TapSums sums = limitedTapSums(mixL, mixR, sendL, sendR);

        // 12. Read positions advance for all eight taps.
        nextFrames4(readPositions, frames);
        nextFrames4(readPositions + 4, frames);

        // 13.-14. Reverb (while it is on; the denormal offset changes sign in every sample of a
        // block with the reverb on, and only the reverb reads it), then the output mix.
        const float offset = reverbOn ? denormalOffset.next() : 0.0f;
        const StereoSample out = reverbOn ? reverbAndOutputMix(s.reverb, s, input, sums, offset)
                                          : outputMix(s, input, sums, ReverbReturn{ReverbRoute::Off, 0.0f, 0.0f});
        meters.keep(out.left, out.right);
        outLeft[i] = out.left;
        outRight[i] = out.right;
        wp = nextFrame(wp, frames);
    }

    if constexpr (Quiet) {
        // What runModulationSources leaves after the block's last sample.
        if (blockFrames > 0) {
            envelopeWindow(follower, s.squareTable);
            if (!stepLfoFrames(lfo, s.lfoSineTable, blockFrames)) follower.envelopeOutput = 0.0f;
        }
    }
    for (int t = 0; t < kTapCount; ++t) s.tapReadPositions[t] = readPositions[t];
    s.writePosition = wp;
    s.tapFadeCounter = static_cast<int32_t>(std::min<int64_t>(counterStart + blockFrames, INT32_MAX));
    meters.finish(s);
    keepBlockLfo(lfoState, lfo);
    followerState = follower;
}

// The block's decisions, then its samples through the loop made for them.
template <int Groups, bool MultiFb>
void runProcessedBlock(EngineState& s, const BlockIo& io) noexcept {
    const BlockDecisions d = decideBlock<Groups>(s);
    if (d.quiet(Groups, MultiFb)) {
        runProcessedSamples<Groups, MultiFb, true>(s, io, d);
    } else {
        runProcessedSamples<Groups, MultiFb, false>(s, io, d);
    }
}

}  // namespace

template <int Groups>
void processTapSamples(EngineState& s, const BlockIo& io) noexcept {
    runProcessedBlock<Groups, false>(s, io);
}

template void processTapSamples<1>(EngineState&, const BlockIo&) noexcept;
template void processTapSamples<2>(EngineState&, const BlockIo&) noexcept;

void processMultiFbSamples(EngineState& s, const BlockIo& io) noexcept {
    runProcessedBlock<2, true>(s, io);
}

}  // namespace tapestrine::dsp
