// The feedback network in the block processors: echo chains through each path with their exact
// loop lengths and levels, heard at the output of the real per-sample order; MULTIFB against the
// eight-tap processor for a tap that is on; an off tap ringing on and a delay change without a fade
// in MULTIFB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "effect/dsp/feedback.h"
#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Routing as the feedback rules leave it for mode (ActiveFB forced off in MULTIFB).
void setMode(EngineState& e, int32_t mode, const bool (&post)[kTapCount]) {
    e.feedbackMode = mode;
    routeMasterFeedbackInput(e, mode);
    for (int t = 0; t < kTapCount; ++t) routeTapFeedback(e, mode, t, post[t]);
    if (mode == kMultiFb) e.feedbackOn = 0.0f;
}

// The master module on at gain m, left to left and right to right; no filter, no drive.
void setMaster(EngineState& e, float m) {
    e.feedbackOn = 1.0f;
    e.feedbackGainVector.fill(m);
    e.feedbackPanVector[0] = 1.0f;  // PanFB_L 0
    e.feedbackPanVector[2] = 0.0f;
    e.feedbackPanVector[1] = 0.0f;  // PanFB_R 1
    e.feedbackPanVector[3] = 1.0f;
}

struct ChainCase {
    const char* name;
    int32_t mode;
    TapGroups processor;
    int tap;
    int32_t delay;
    bool post;
    float send;        // the tap's AmtFBT x TAPtoFB
    float masterGain;  // 0: module off
    int32_t loop;      // samples from one repeat to the next
    float ratio;       // level of a repeat against the one before
};

class EchoChain : public ::testing::TestWithParam<ChainCase> {};

// An impulse of (1, -0.5) comes back after the tap's delay and then once per loop, each repeat the
// ratio of the one before, on both channels apart, and nothing in between.
TEST_P(EchoChain, RepeatsAtTheLoopLengthWithTheLoopGain) {
    const ChainCase& c = GetParam();
    auto e = makeRunningEngine();
    switchTapOn(*e, c.tap, c.delay, 1.0f);
    e->tapFeedbackSend[static_cast<size_t>(c.tap)] = c.send;
    e->selectedFbTap = c.tap;
    bool post[kTapCount] = {};
    post[c.tap] = c.post;
    setMode(*e, c.mode, post);
    if (c.masterGain > 0.0f) setMaster(*e, c.masterGain);

    constexpr int kRepeats = 5;
    const size_t frames = size_t(c.delay) + size_t(c.loop) * kRepeats;
    const Stereo out = run(*e, impulse(frames, 0, 1.0f, -0.5f), 64, c.processor);

    std::vector<size_t> expected;
    float level = 1.0f;
    for (int k = 0; k < kRepeats; ++k, level *= c.ratio) {
        const size_t at = size_t(c.delay) + size_t(c.loop) * size_t(k);
        if (level != 0.0f) expected.push_back(at);
        EXPECT_FLOAT_EQ(out.left[at], level) << "repeat " << k;
        EXPECT_FLOAT_EQ(out.right[at], -0.5f * level) << "repeat " << k;
    }
    EXPECT_EQ(nonZero(out.left), expected);
    EXPECT_EQ(nonZero(out.right), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EchoChain,
    ::testing::Values(
        ChainCase{"tapestrine_pre_four_taps", kTapestrine, TapGroups::Four, 0, 37, false, 0.5f, 0.0f, 37, 0.5f},
        ChainCase{"tapestrine_post_four_taps", kTapestrine, TapGroups::Four, 2, 37, true, 0.5f, 0.0f, 38, 0.5f},
        ChainCase{"tapestrine_pre_upper_tap", kTapestrine, TapGroups::Eight, 5, 250, false, 0.75f, 0.0f, 250, 0.75f},
        ChainCase{"tapestrine_post_one_sample", kTapestrine, TapGroups::Eight, 7, 1, true, 0.5f, 0.0f, 2, 0.5f},
        ChainCase{"master_on_selected_tap", kTapestrine, TapGroups::Eight, 6, 37, false, 0.0f, 0.5f, 37, 0.5f},
        ChainCase{"master_on_selected_tap_four_taps", kTapestrine, TapGroups::Four, 1, 101, false, 0.0f, 0.25f, 101,
                  0.25f},
        ChainCase{"master_and_own_feedback_add", kTapestrine, TapGroups::Four, 0, 40, false, 0.25f, 0.5f, 40, 0.75f},
        ChainCase{"multitap_pre_send", kMultiTap, TapGroups::Eight, 4, 37, false, 0.5f, 1.0f, 38, 0.5f},
        ChainCase{"multitap_post_send", kMultiTap, TapGroups::Four, 3, 37, true, 0.5f, 0.5f, 38, 0.25f},
        ChainCase{"multitap_without_module_single_echo", kMultiTap, TapGroups::Eight, 4, 37, false, 0.5f, 0.0f, 1000,
                  0.0f},
        ChainCase{"multifb_pre", kMultiFb, TapGroups::MultiFb, 5, 37, false, 0.5f, 0.0f, 37, 0.5f},
        ChainCase{"multifb_post", kMultiFb, TapGroups::MultiFb, 2, 250, true, 0.5f, 0.0f, 251, 0.5f},
        ChainCase{"multifb_without_send_single_echo", kMultiFb, TapGroups::MultiFb, 0, 37, false, 0.0f, 0.0f, 1000,
                  0.0f}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// Equal bits, or both NaN.
bool sameBits(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A tap that is on, with its filter, drive and feedback at work, and no delay change: MULTIFB and
// the eight-tap processor give the same bits. Another tap is off but sends: the eight-tap processor
// feeds its lane with input and switches it off, MULTIFB feeds it nothing, and neither is heard.
TEST(MultiFbProcessor, OnTapEqualsTheEightTapProcessor) {
    for (bool post : {false, true}) {
        std::unique_ptr<EngineState> engines[2] = {makeRunningEngine(), makeRunningEngine()};
        for (auto& e : engines) {
            switchTapOn(*e, 2, 300, 0.8f);
            e->tapDelaySamples[6] = 120;
            e->filterKind[2] = 1;  // band-pass
            e->filterQ[2] = 2.0f;
            e->filterGain[2] = e->filterGainSmoothed[2] = 1.0f;
            e->filterGainRoot[2] = e->filterGainRootSmoothed[2] = std::sqrt(2.0f);
            e->filterWet[2] = 1.0f;
            e->filterDry[2] = 0.0f;
            e->filterCutoffHz[2] = e->tapCutoffTarget[2] = e->tapCutoffSmoothed[2] = 1500.0f;
            e->preDriveWet[2] = 1.0f;
            e->preDriveDry[2] = 0.0f;
            e->driveShape[2] = 0.8f;
            e->tapFeedbackSend[2] = 0.9f;
            e->tapFeedbackSend[6] = 0.9f;
            bool routes[kTapCount] = {};
            routes[2] = post;
            setMode(*e, kTapestrine, routes);
        }
        Stereo in(24000);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (size_t i = 0; i < in.frames(); ++i) {
            in.left[i] = noise(rng);
            in.right[i] = i % 3 == 0 ? noise(rng) : 0.0f;
        }
        const Stereo eight = run(*engines[0], in, 256, TapGroups::Eight);
        setMode(*engines[1], kMultiFb, {false, false, post, false, false, false, false, false});
        const Stereo multi = run(*engines[1], in, 256, TapGroups::MultiFb);
        for (size_t i = 0; i < in.frames(); ++i) {
            ASSERT_TRUE(sameBits(eight.left[i], multi.left[i]) && sameBits(eight.right[i], multi.right[i]))
                << (post ? "post" : "pre") << ", sample " << i << ": " << eight.left[i] << " / " << multi.left[i];
        }
        EXPECT_GT(std::fabs(eight.left[5000]), 0.0f);
    }
}

// A tap switched off while its echoes ring: in MULTIFB no new input enters its lane and its
// echoes keep sounding and feeding back; the eight-tap processor silences it at once.
TEST(MultiFbProcessor, OffTapRingsOnUntilItsEchoesDie) {
    for (TapGroups processor : {TapGroups::MultiFb, TapGroups::Eight}) {
        auto e = makeRunningEngine();
        switchTapOn(*e, 1, 100, 1.0f);
        e->tapFeedbackSend[1] = 0.5f;
        setMode(*e, processor == TapGroups::MultiFb ? kMultiFb : kTapestrine, {});
        Stereo first = run(*e, impulse(250, 0, 1.0f, 1.0f), 64, processor);
        EXPECT_FLOAT_EQ(first.left[100], 1.0f);
        EXPECT_FLOAT_EQ(first.left[200], 0.5f);

        e->tapOnVector[1] = 0.0f;
        Stereo in(250);
        in.left[10] = in.right[10] = 1.0f;  // heard by no tap
        const Stereo after = run(*e, in, 64, processor);
        if (processor == TapGroups::MultiFb) {
            EXPECT_FLOAT_EQ(after.left[50], 0.25f);    // sample 300
            EXPECT_FLOAT_EQ(after.left[150], 0.125f);  // sample 400
            EXPECT_EQ(nonZero(after.left), (std::vector<size_t>{50, 150}));
        } else {
            EXPECT_TRUE(nonZero(after.left).empty());
        }
    }
}

// Every tap off: the input reaches no lane, so nothing is heard and the lines stay silent.
TEST(MultiFbProcessor, EveryTapOffKeepsTheInputOutOfTheLines) {
    auto e = makeRunningEngine();
    for (int t = 0; t < kTapCount; ++t) {
        e->tapDelaySamples[t] = 10 * (t + 1);
        e->tapFeedbackSend[static_cast<size_t>(t)] = 0.5f;
    }
    setMode(*e, kMultiFb, {true, false, true, false, true, false, true, false});
    const Stereo out = run(*e, impulse(300, 3, 1.0f, 1.0f), 64, TapGroups::MultiFb);
    EXPECT_TRUE(nonZero(out.left).empty());
    EXPECT_TRUE(nonZero(out.right).empty());
    for (int k = 0; k < kDelayLineCount; ++k) {
        for (int32_t i = 0; i < 300; ++i) {
            for (float v : e->delayBuffers[k][i].lane) ASSERT_EQ(v, 0.0f) << "line " << k << ", frame " << i;
        }
    }
}

// A delay change restarts the tap's fade: the eight-tap processor is silent through the wait,
// MULTIFB plays the new delay at once.
TEST(MultiFbProcessor, DelayChangeIsHeardWithoutAFade) {
    for (TapGroups processor : {TapGroups::MultiFb, TapGroups::Eight}) {
        auto e = makeRunningEngine();
        switchTapOn(*e, 4, 400, 1.0f);
        setMode(*e, processor == TapGroups::MultiFb ? kMultiFb : kTapestrine, {});
        run(*e, Stereo(1000), 64, processor);
        e->tapDelaySamples[4] = 50;  // as the delay rule leaves a jump
        e->tapFadeGains[4] = 0.0f;
        e->tapFadeCounter = 0;
        const Stereo out = run(*e, impulse(200, 0, 1.0f, 1.0f), 64, processor);
        EXPECT_FLOAT_EQ(out.left[50], processor == TapGroups::MultiFb ? 1.0f : 0.0f);
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
