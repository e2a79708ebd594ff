// The reverb stage inside the block processors: AmtRev 0 in TAP mode sounds as the reverb off, the
// stage hears the same input and answers alike in all three processors (and as the stage alone), the
// denormal offset restarts with each block and changes sign in every sample, and the sends reach
// the stage within the taps' range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "effect/dsp/level_stage.h"
#include "tests/dsp_block/block_fixture.h"
#include "tests/dsp_reverb/reverb_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

constexpr int32_t kEngineBlock = 256;
constexpr float kTapMode = 0.0f;
constexpr float kOutMode = 1.0f;

// Taps 1-4 on with spread delays and gains, each sending `send` of its signal to the reverb and
// keeping the rest in the mix, as the send rule sets them while the reverb is on in TAP mode.
void tapsWithSends(EngineState& e, float send) {
    const int32_t delays[4] = {0, 91, 480, 2000};
    for (int t = 0; t < 4; ++t) {
        switchTapOn(e, t, delays[t], 0.5f + 0.25f * float(t));
        e.tapReverbSend[t] = send;
        e.tapReverbDry[t] = 1.0f - send;
    }
}

// The reverb on in a mode, with a network and AmtRev settled (no glide).
void switchReverbOn(EngineState& e, float mode, int32_t algorithm, float amount) {
    e.reverbOn = 1.0f;
    e.reverbOutMode = mode;
    requestReverbSetup(e.reverb, algorithm);
    requestReverbDamping(e.reverb, 0.5f);
    e.levelVector[kReverbAmountLane] = amount;
    e.levelVectorSmoothed[kReverbAmountLane] = amount;
}

const char* const kNetworkNames[] = {"LegacySpring", "LegacyPlate", "RefinedSpring", "RefinedPlate"};

struct SilentCase {
    TapGroups groups;
    float send;
    int32_t algorithm;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << kNetworkNames[c.algorithm] << (c.groups == TapGroups::Four ? ", four taps" : ", eight taps") << ", send "
        << c.send;
}

class ReverbAmountZero : public ::testing::TestWithParam<SilentCase> {};

TEST_P(ReverbAmountZero, TapModeSoundsAsTheReverbOff) {
    // With the reverb off the send rule gives every tap a send of 0 and keeps it whole in the mix.
    const SilentCase c = GetParam();
    const Stereo in = noise(24000, 3, 0.25f);
    auto off = makeRunningEngine();
    tapsWithSends(*off, 0.0f);
    const Stereo expected = run(*off, in, kEngineBlock, c.groups);

    auto on = makeRunningEngine();
    tapsWithSends(*on, c.send);
    switchReverbOn(*on, kTapMode, c.algorithm, 0.0f);
    const Stereo heard = run(*on, in, kEngineBlock, c.groups);

    EXPECT_TRUE(on->reverb.running) << "the network ran beside the taps";
    // The split of each tap rounds differently from the whole; the offset itself is 1e-18.
    for (size_t i = 0; i < in.frames(); ++i) {
        ASSERT_NEAR(heard.left[i], expected.left[i], 1e-6f) << "sample " << i;
        ASSERT_NEAR(heard.right[i], expected.right[i], 1e-6f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Processors, ReverbAmountZero,
                         ::testing::Values(SilentCase{TapGroups::Four, 0.5f, kLegacySpring},
                                           SilentCase{TapGroups::Eight, 0.3f, kRefinedPlate},
                                           SilentCase{TapGroups::Eight, 1.0f, kLegacyPlate},
                                           SilentCase{TapGroups::Four, 0.8f, kRefinedSpring}));

struct SameInputCase {
    int32_t algorithm;
    float mode;
};

std::string sameInputName(const ::testing::TestParamInfo<SameInputCase>& info) {
    return std::string(kNetworkNames[info.param.algorithm]) + (info.param.mode == kTapMode ? "Tap" : "Out");
}

class ReverbInEveryProcessor : public ::testing::TestWithParam<SameInputCase> {};

TEST_P(ReverbInEveryProcessor, SameInputGivesTheSameOutput) {
    // AmtRev 1: only the network is heard. Taps 1-4 (no feedback, no fade) sum alike in every
    // processor, so the stage hears the same samples and must answer with the same samples, bit
    // for bit.
    const SameInputCase c = GetParam();
    const float send = c.mode == kTapMode ? 0.6f : 0.0f;
    const Stereo in = noise(48000, 5, 0.5f);
    const TapGroups processors[] = {TapGroups::Four, TapGroups::Eight, TapGroups::MultiFb};
    constexpr int kProcessors = sizeof(processors) / sizeof(processors[0]);
    Stereo outputs[kProcessors];
    for (int p = 0; p < kProcessors; ++p) {
        auto e = makeRunningEngine();
        tapsWithSends(*e, send);
        switchReverbOn(*e, c.mode, c.algorithm, 1.0f);
        outputs[p] = run(*e, in, kEngineBlock, processors[p]);
    }
    for (int p = 1; p < kProcessors; ++p) {
        ASSERT_EQ(outputs[0].left, outputs[p].left) << "processor " << p;
        ASSERT_EQ(outputs[0].right, outputs[p].right) << "processor " << p;
    }
    EXPECT_GT(*std::max_element(outputs[0].left.begin(), outputs[0].left.end()), 1e-3f) << "the network is heard";

    if (c.mode != kOutMode) return;
    // In OUT mode with dry 0 and wet 1 the stage hears the taps' mix, which is what the engine
    // gives with the reverb off. The stage alone, fed that mix block by block, answers the same.
    auto plain = makeRunningEngine();
    tapsWithSends(*plain, 0.0f);
    const Stereo mix = run(*plain, in, kEngineBlock, TapGroups::Eight);
    auto stage = makeReverb(kRate, c.algorithm, 0.5f);
    Stereo alone(in.frames());
    drive(
        *stage, int64_t(in.frames()), 1.0f,
        [&](int64_t n, float& l, float& r) {
            l = mix.left[size_t(n)];
            r = mix.right[size_t(n)];
        },
        [&](int64_t n, ReverbOutput out) {
            alone.left[size_t(n)] = out.left;
            alone.right[size_t(n)] = out.right;
        },
        kEngineBlock);
    EXPECT_EQ(outputs[0].left, alone.left);
    EXPECT_EQ(outputs[0].right, alone.right);
}

INSTANTIATE_TEST_SUITE_P(Networks, ReverbInEveryProcessor,
                         ::testing::Values(SameInputCase{kLegacySpring, kTapMode},
                                           SameInputCase{kLegacyPlate, kOutMode},
                                           SameInputCase{kRefinedSpring, kTapMode},
                                           SameInputCase{kRefinedPlate, kOutMode},
                                           SameInputCase{kRefinedPlate, kTapMode}),
                         sameInputName);

TEST(ReverbOffset, RestartsWithEachBlockAndChangesSignInEverySample) {
    // Silence in, AmtRev 0 in TAP mode: the output is the stage's input offset alone. Blocks of
    // three show both the alternation and the restart at +1e-18 (first sample -1e-18).
    auto e = makeRunningEngine();
    switchReverbOn(*e, kTapMode, kLegacySpring, 0.0f);
    const Stereo out = run(*e, Stereo(9), 3, TapGroups::Four);
    const float o = 1e-18f;
    const std::vector<float> expected = {-o, o, -o, -o, o, -o, -o, o, -o};
    EXPECT_EQ(out.left, expected);
    EXPECT_EQ(out.right, expected);

    // With the reverb off nothing of it reaches the output.
    auto off = makeRunningEngine();
    EXPECT_EQ(run(*off, Stereo(9), 3, TapGroups::Four).left, std::vector<float>(9, 0.0f));
}

struct LimitCase {
    const char* what;
    TapGroups groups;
    int taps;
    float send;
    float wet;
    float expected;  // left output at the echo; the right one is its negative
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.what;
}

class ReverbSendLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ReverbSendLimit, SendsReachTheStageWithinTheTapsRange) {
    // Every tap at its own limit (10 x 4 = 40, held at 16); AmtRev 0 hands the sends back as
    // they reached the stage.
    const LimitCase c = GetParam();
    auto e = makeRunningEngine();
    for (int t = 0; t < c.taps; ++t) {
        switchTapOn(*e, t, 50, 4.0f);
        e->tapReverbSend[t] = c.send;
        e->tapReverbDry[t] = 1.0f - c.send;
    }
    e->levelVector[kWetLane] = e->levelVectorSmoothed[kWetLane] = c.wet;
    switchReverbOn(*e, kTapMode, kRefinedPlate, 0.0f);
    const Stereo out = run(*e, impulse(200, 10, 10.0f, -10.0f), 512, c.groups);
    EXPECT_FLOAT_EQ(out.left[60], c.expected) << c.what;
    EXPECT_FLOAT_EQ(out.right[60], -c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ReverbSendLimit,
    ::testing::Values(LimitCase{"eight taps sending all: 128 held at 16", TapGroups::Eight, 8, 1.0f, 1.0f, 16.0f},
                      LimitCase{"four taps sending all: 64 held at 16", TapGroups::Four, 4, 1.0f, 1.0f, 16.0f},
                      LimitCase{"half sent: mix and sends each held at 16", TapGroups::Eight, 8, 0.5f, 1.0f, 32.0f},
                      LimitCase{"held before the wet gain", TapGroups::Eight, 8, 1.0f, 4.0f, 64.0f},
                      LimitCase{"one tap within the range passes whole", TapGroups::Four, 1, 0.25f, 1.0f, 16.0f}));

}  // namespace
}  // namespace tapestrine::dsp::testing
