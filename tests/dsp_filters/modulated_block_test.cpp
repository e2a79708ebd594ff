// The tap stages inside the block processors: with filters of every kind, drive before and after,
// and the cutoffs moved by the LFO and the envelope follower, a render is the same bit for bit at
// block sizes 1, 64 and 4096, and taps 1-4 sound alike in the four- and eight-tap processors; the
// block start locks the LFO to the host's song position through the hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "effect/dsp/tempo_lfo.h"
#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

struct Sources {
    const char* what;
    int32_t shape;  // LFO wave
    int follower;   // followerSource: 0 input, 1-8 a tap, 9 the last output
    TapGroups groups;
};

void followSource(EngineState& e, int source) {
    e.followerSource = source;
    if (source == kFollowInput) {
        e.followerInputLeft = &e.inputFrameLeft[0];
        e.followerInputRight = &e.inputFrameRight[0];
    } else if (source == kFollowLastOutput) {
        e.followerInputLeft = &e.lastOutputLeft;
        e.followerInputRight = &e.lastOutputRight;
    } else {
        e.followerInputLeft = &e.tapSignalLeft[size_t(source - kFollowTap1)];
        e.followerInputRight = &e.tapSignalRight[size_t(source - kFollowTap1)];
    }
}

// Every tap on with its own delay, a filter of its own kind (the ninth kind on tap 1 of the
// upper group is PEAK cut, so all nine appear over the two processors), drive before the filter
// on odd taps and after it on even ones, and each cutoff moved by both sources.
std::unique_ptr<EngineState> modulatedEngine(const Sources& c, bool modulated = true) {
    auto e = makeRunningEngine();
    const int32_t delays[kTapCount] = {0, 37, 101, 480, 1200, 2400, 4000, 7000};
    const int32_t kinds[kTapCount] = {kKindLpf,           kKindBpf,         kKindHpf,     kKindPeakBoost,
                                      kKindLowShelfBoost, kKindLowShelfCut, kKindPeakCut, kKindHighShelfCut};
    for (int t = 0; t < kTapCount; ++t) {
        const size_t j = size_t(t);
        switchTapOn(*e, t, delays[t], 0.8f);
        e->filterKind[t] = t == 5 && c.groups == TapGroups::Four ? kKindHighShelfBoost : kinds[t];
        e->filterQ[j] = 0.7f + 0.4f * float(t);
        setSettled(e->filterGain, e->filterGainSmoothed, t, 0.5f + 0.25f * float(t));
        setSettled(e->filterGainRoot, e->filterGainRootSmoothed, t, std::sqrt(2.0f * e->filterGain[j]));
        e->filterWet[j] = 1.0f;
        e->filterDry[j] = 0.0f;
        const bool pre = t % 2 == 0;
        e->preDriveWet[j] = pre ? 1.0f : 0.0f;
        e->preDriveDry[j] = pre ? 0.0f : 1.0f;
        e->postDriveWet[j] = pre ? 0.0f : 1.0f;
        e->postDriveDry[j] = pre ? 1.0f : 0.0f;
        e->driveShape[j] = 0.3f + float(t);
        e->filterCutoffHz[j] = 200.0f * float(t + 1);
        e->modAmountA[j] = modulated ? 0.6f - 0.1f * float(t) : 0.0f;
        e->modAmountB[j] = modulated ? 0.5f : 0.0f;
        e->lfoPhaseSelect[j] = float(t % 2);
    }
    e->lfoOn = 1.0f;
    e->lfoShape = c.shape;
    e->lfoRateHz = 7.0f;
    e->lfoPhaseStep = lfoPhaseStepFor(e->lfoRateHz, kRate);
    e->lfoPhaseOffset = 0.6f;
    followSource(*e, c.follower);
    return e;
}

// Noise in bursts, so that the follower has something to follow up and down.
Stereo burstyNoise(size_t frames) {
    Stereo s(frames);
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> noise(-0.8f, 0.8f);
    for (size_t i = 0; i < frames; ++i) {
        const float level = (i / 3000) % 2 == 0 ? 1.0f : 0.05f;
        s.left[i] = level * noise(gen);
        s.right[i] = level * noise(gen);
    }
    return s;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class ModulatedBlock : public ::testing::TestWithParam<Sources> {};

TEST_P(ModulatedBlock, BlockSizesGiveTheSameBits) {
    const Sources c = GetParam();
    const Stereo in = burstyNoise(3 * 4096 + 1000);
    std::vector<Stereo> renders;
    for (int32_t block : {1, 64, 4096}) {
        auto e = modulatedEngine(c);
        renders.push_back(run(*e, in, block, c.groups));
    }
    for (size_t k = 1; k < renders.size(); ++k) {
        EXPECT_TRUE(sameBits(renders[0].left, renders[k].left)) << c.what << ", render " << k;
        EXPECT_TRUE(sameBits(renders[0].right, renders[k].right)) << c.what << ", render " << k;
    }
    // The modulation is heard: without it the same render differs.
    auto still = modulatedEngine(c, false);
    EXPECT_FALSE(sameBits(renders[0].left, run(*still, in, 64, c.groups).left)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ModulatedBlock,
    ::testing::Values(
        Sources{"eight taps, sine, follower on tap 3", kLfoSine, 3, TapGroups::Eight},
        Sources{"eight taps, random, follower on the output", kLfoRandom, kFollowLastOutput, TapGroups::Eight},
        Sources{"four taps, triangle, follower on the input", kLfoTriangle, kFollowInput, TapGroups::Four},
        Sources{"four taps, square, follower on tap 7 (not refreshed)", kLfoSquare, 7, TapGroups::Four}));

TEST(ModulatedBlock, TapsOneToFourSoundAlikeInBothProcessors) {
    const Stereo in = burstyNoise(20000);
    const Sources c{"", kLfoSawtooth, 2, TapGroups::Four};
    auto four = modulatedEngine(c);
    auto eight = modulatedEngine(c);
    for (int t = 4; t < kTapCount; ++t) eight->tapOnVector[size_t(t)] = 0.0f;
    const Stereo a = run(*four, in, 256, TapGroups::Four);
    const Stereo b = run(*eight, in, 256, TapGroups::Eight);
    EXPECT_TRUE(sameBits(a.left, b.left));
    EXPECT_TRUE(sameBits(a.right, b.right));
}

// Hooks that also report a song position.
class TransportHooks final : public BlockHooks {
public:
    bool positionValid = true;
    double ppq = 0.0;
    int positionQueries = 0;
    bool applying = false;

    bool applyingPreset() const noexcept override { return applying; }
    bool hostTempo(float&) noexcept override { return false; }
    bool songPosition(double& position) noexcept override {
        ++positionQueries;
        position = ppq;
        return positionValid;
    }
    void storeProgramValue(int32_t, float) noexcept override {}
    void reinitialise() noexcept override {}
};

TEST(ModulatedBlock, BlockStartLocksTheLfoToTheSongPosition) {
    const Sources c{"", kLfoSine, 0, TapGroups::Eight};
    auto e = modulatedEngine(c);
    e->lfoRateHz = 0.3f;  // 0.6 of a cycle per bar at 120 BPM
    e->tempoBpm = 120.0f;
    TransportHooks hooks;
    hooks.ppq = 1.0;  // a quarter note in: 0.15 of a cycle
    const Stereo none(0);

    run(*e, none, 64, TapGroups::Eight, hooks);
    EXPECT_EQ(hooks.positionQueries, 0) << "not asked while bar sync is off";
    EXPECT_NE(e->lfoPhase, 0.3 * 3.14159265358979);

    e->lfoBarSync = 1.0f;
    hooks.applying = true;
    run(*e, none, 64, TapGroups::Eight, hooks);
    EXPECT_EQ(hooks.positionQueries, 0) << "not asked while a program is applied";

    hooks.applying = false;
    run(*e, none, 64, TapGroups::Eight, hooks);
    EXPECT_EQ(hooks.positionQueries, 1);
    EXPECT_NEAR(e->lfoPhase, 0.3 * 3.14159265358979, 1e-6);
    EXPECT_NEAR(e->lfoPhaseA, 0.3 * 3.14159265358979 - 0.6, 1e-6);

    // A host without a position leaves the phase to run on.
    hooks.positionValid = false;
    hooks.ppq = 2.0;
    run(*e, burstyNoise(100), 64, TapGroups::Eight, hooks);
    EXPECT_NEAR(e->lfoPhase, 0.3 * 3.14159265358979 + 100 * double(e->lfoPhaseStep), 1e-5);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
