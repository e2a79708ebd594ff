// Fixture of the feedback stage tests: four short delay lines, the feedback state, the tap
// filter bank and a tap chain cut down to gain, filter and drive, limit and switch, run in the
// block processors' per-sample order. The eight-tap order writes the input into every lane and
// switches each tap's output by its on value; the MULTIFB order writes the input only into the
// lanes of taps that are on, leaves the outputs unswitched and never runs the master module.
// Nothing fades: the rig has no delay changes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effect/dsp/feedback.h"
#include "effect/dsp/feedback_taps.h"
#include "effect/dsp/master_feedback.h"
#include "effect/dsp/tap_bank.h"
#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {

struct RigSample {
    float tapLeft[kTapCount];  // each tap's output after its limit
    float tapRight[kTapCount];
    float readLeft[kTapCount];  // each tap's read, before its gain
    float readRight[kTapCount];
    float sumLeft;  // the taps' sum, limited
    float sumRight;
};

class FeedbackRig {
public:
    explicit FeedbackRig(float rate = 48000.0f, int32_t bufferLength = 4096) : tables(rate), length(bufferLength) {
        for (auto& line : lines) line.assign(static_cast<size_t>(ringFrames(length)), DelayLineFrame{});
        for (int t = 0; t < kTapCount; ++t) {
            tapGain[t] = 1.0f;
            tapOn[t] = 1.0f;
            mixShare[t] = 1.0f;
            delay[t] = 100 * (t + 1);
            post[t] = false;
        }
        setMode(kTapestrine);
    }

    // The routing the feedback rules give a mode (ActiveFB forced off in MULTIFB).
    void setMode(int32_t mode) {
        fb.feedbackMode = mode;
        routeMasterFeedbackInput(fb, mode);
        for (int t = 0; t < kTapCount; ++t) routeTapFeedback(fb, mode, t, post[t]);
        if (mode == kMultiFb) fb.feedbackOn = 0.0f;
    }

    // One tap's delay in samples, feedback send, and where its feedback is taken.
    void setTap(int t, int32_t samples, float send, bool takePost) {
        delay[t] = samples;
        fb.tapFeedbackSend[static_cast<size_t>(t)] = send;
        post[t] = takePost;
        routeTapFeedback(fb, fb.feedbackMode, t, takePost);
    }

    // The master module on, at unit gain, with pans PanFB_L and PanFB_R; no filter, no drive.
    void setMaster(float gain, float panLeft, float panRight) {
        fb.feedbackOn = 1.0f;
        fb.feedbackGainVector.fill(gain);
        fb.feedbackPanVector[0] = 1.0f - panLeft;
        fb.feedbackPanVector[2] = panLeft;
        fb.feedbackPanVector[1] = 1.0f - panRight;
        fb.feedbackPanVector[3] = panRight;
    }

    RigSample step(float inL, float inR) {
        RigSample out{};
        DelayLineFrame* frames[kDelayLineCount];
        for (int k = 0; k < kDelayLineCount; ++k) frames[k] = lines[k].data();
        int32_t read[kTapCount];
        for (int t = 0; t < kTapCount; ++t) read[t] = (wp - delay[t] + ringFrames(length)) % ringFrames(length);
        const bool multiFb = fb.feedbackMode == kMultiFb;

        for (int t = 0; t < kTapCount; ++t) {
            const float on = multiFb ? tapOn[t] : 1.0f;
            frames[kLineLeftTaps1to4 + t / 4][wp].lane[t % 4] = inL * on;
            frames[kLineRightTaps1to4 + t / 4][wp].lane[t % 4] = inR * on;
        }
        const FeedbackInput in = gatherFeedbackSources(fb, frames, read);
        if (!multiFb) runMasterFeedbackStep(fb, bank.cutoff, ModulationValues{}, masterTables(), in, frames, wp);
        addOwnFeedback<2>(fb, frames, wp);

        float gainedL[kTapCount], gainedR[kTapCount], chainOn[kTapCount];
        for (int t = 0; t < kTapCount; ++t) {
            out.readLeft[t] = frames[kLineLeftTaps1to4 + t / 4][read[t]].lane[t % 4];
            out.readRight[t] = frames[kLineRightTaps1to4 + t / 4][read[t]].lane[t % 4];
            gainedL[t] = out.readLeft[t] * tapGain[t];
            gainedR[t] = out.readRight[t] * tapGain[t];
            chainOn[t] = multiFb ? 1.0f : tapOn[t];
        }
        stepBank<Vec4>(bank, tables, Modulation{}, gainedL, gainedR, chainOn, out.tapLeft, out.tapRight);
        for (int t = 0; t < kTapCount; ++t) {
            out.tapLeft[t] = std::clamp(out.tapLeft[t], -kTapLimit, kTapLimit) * chainOn[t];
            out.tapRight[t] = std::clamp(out.tapRight[t], -kTapLimit, kTapLimit) * chainOn[t];
        }
        alignas(16) float share[kTapCount], outL[kTapCount], outR[kTapCount];
        for (int t = 0; t < kTapCount; ++t) {
            share[t] = mixShare[t];
            outL[t] = out.tapLeft[t];
            outR[t] = out.tapRight[t];
        }
        float sumL = 0.0f, sumR = 0.0f;
        for (int g = 0; g < kTapGroups; ++g) {
            storePostFeedback<Vec4>(fb, 4 * g, Vec4::load(share + 4 * g), Vec4::load(outL + 4 * g),
                                    Vec4::load(outR + 4 * g));
        }
        for (int t = 0; t < kTapCount; ++t) {
            sumL += share[t] * outL[t];
            sumR += share[t] * outR[t];
        }
        out.sumLeft = std::clamp(sumL, -kTapLimit, kTapLimit);
        out.sumRight = std::clamp(sumR, -kTapLimit, kTapLimit);
        if (++wp == ringFrames(length)) wp = 0;
        return out;
    }

    // n samples: an impulse of (left, right) at sample 0, then silence.
    std::vector<RigSample> impulse(size_t n, float left, float right) {
        std::vector<RigSample> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(step(i == 0 ? left : 0.0f, i == 0 ? right : 0.0f));
        return out;
    }

    MasterFeedbackTables masterTables() const {
        return {tables.svf.data(), tables.tan.data(), tables.octave.data(), tables.fastGain, tables.fastPole};
    }

    const DelayLineFrame& frame(int line, int32_t index) const { return lines[line][static_cast<size_t>(index)]; }

    Tables tables;
    FeedbackState fb;
    TapBank bank;
    float tapGain[kTapCount];
    float tapOn[kTapCount];
    float mixShare[kTapCount];  // tapReverbDry
    int32_t delay[kTapCount];
    bool post[kTapCount];
    int32_t length;
    int32_t wp = 0;

private:
    std::vector<DelayLineFrame> lines[kDelayLineCount];
};

}  // namespace tapestrine::dsp::testing
