// Set-up and clearing: a switch of network silences the old tail, the network staying silent
// until its lines are clean, at a bounded cost per block (nothing to clear on silent lines); a new
// damping keeps the tail; requests from another thread reach the audio thread whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/dsp_reverb/reverb_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Stands in for the loudest possible old tail: every sample of every line and every filter state
// at 1.0. Whatever the next network reads before it has written it is then heard.
void fillWithOldTail(ReverbState& s) {
    for (float* line : s.lines) std::fill(line, line + s.mask + 1, 1.0f);
    s.linesSilent = false;
    for (float& d : s.dampState) d = 1.0f;
    s.bandLeft = s.bandRight = BandPassState{1.0f, 1.0f, 1.0f, 1.0f};
}

TEST(ReverbSwitch, EveryNetworkStartsSilentAfterEveryOther) {
    for (float rate : {44100.0f, 192000.0f}) {
        for (int32_t from = 0; from < kReverbAlgorithmCount; ++from) {
            for (int32_t to = 0; to < kReverbAlgorithmCount; ++to) {
                SCOPED_TRACE(::testing::Message() << from << " to " << to << " at " << rate);
                auto s = makeReverb(rate, from);
                fillWithOldTail(*s);
                requestReverbSetup(*s, to);
                int64_t clearing = 0, heardWhileClearing = 0;
                float loudestAfter = 0.0f;
                drive(*s, static_cast<int64_t>(rate), 1.0f, silence, [&](int64_t, ReverbOutput out) {
                    if (!s->running) {
                        ++clearing;
                        if (out.left != 0.0f || out.right != 0.0f) ++heardWhileClearing;
                    } else {
                        loudestAfter = std::max({loudestAfter, std::abs(out.left), std::abs(out.right)});
                    }
                });
                EXPECT_EQ(s->algorithm, to);
                EXPECT_TRUE(s->running);
                EXPECT_GT(clearing, 0);
                EXPECT_EQ(heardWhileClearing, 0);
                EXPECT_LT(loudestAfter, 1e-15f);
            }
        }
    }
}

TEST(ReverbSwitch, SilentLinesNeedNoClearing) {
    // Just allocated: the first block runs the new network.
    ReverbState s;
    ASSERT_TRUE(allocateReverb(s, 192000.0f));
    requestReverbSetup(s, kLegacyPlate);
    prepareReverbBlock(s, 1);
    EXPECT_TRUE(s.running);
    // Once the network has run, a set-up clears first.
    drive(
        s, 64, 1.0f, [](int64_t, float& l, float&) { l = 1.0f; }, [](int64_t, ReverbOutput) {});
    requestReverbSetup(s, kRefinedPlate);
    prepareReverbBlock(s, 1);
    EXPECT_FALSE(s.running);
    // Cleared whole (suspend): the pending set-up has nothing left to do.
    clearReverb(s);
    prepareReverbBlock(s, 1);
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.algorithm, kRefinedPlate);
}

int64_t zeros(const ReverbState& s) {
    int64_t n = 0;
    for (const float* line : s.lines) n += std::count(line, line + s.mask + 1, 0.0f);
    return n;
}

TEST(ReverbSwitch, TheClearingTakesAtMostItsShareOfEachBlock) {
    // The largest set-up: the legacy plate at 192 kHz. A block clears at most 128 samples per
    // frame, so the switch is spread over blocks yet clean within about 20 ms.
    constexpr float kRate = 192000.0f;
    constexpr int32_t kFrames = 256;
    auto s = makeReverb(kRate, kRefinedSpring);
    fillWithOldTail(*s);
    requestReverbSetup(*s, kLegacyPlate);
    int blocks = 0;
    int64_t cleared = zeros(*s);
    do {
        prepareReverbBlock(*s, kFrames);
        ++blocks;
        const int64_t now = zeros(*s);
        EXPECT_LE(now - cleared, int64_t{kFrames} * kReverbClearPerFrame) << "block " << blocks;
        cleared = now;
    } while (!s->running && blocks < 1000);
    EXPECT_GT(blocks, 2);
    EXPECT_LE(blocks * kFrames, static_cast<int>(0.025f * kRate));
    // Only what the plate reads before writing: far less than the twenty whole lines.
    EXPECT_LT(cleared, int64_t{kReverbLineCount} * (s->mask + 1) / 4);
}

// Energy of the stage's output over frames of silence.
double tailEnergy(ReverbState& s, int64_t frames) {
    double energy = 0.0;
    drive(s, frames, 1.0f, silence,
          [&](int64_t, ReverbOutput out) { energy += double(out.left) * out.left + double(out.right) * out.right; });
    return energy;
}

TEST(ReverbSwitch, NewDampingKeepsTheTailARestartSilencesIt) {
    for (int32_t algorithm = 0; algorithm < kReverbAlgorithmCount; ++algorithm) {
        SCOPED_TRACE(::testing::Message() << "algorithm " << algorithm);
        auto kept = makeReverb(48000.0f, algorithm, 0.5f);
        auto damped = makeReverb(48000.0f, algorithm, 0.5f);
        auto restarted = makeReverb(48000.0f, algorithm, 0.5f);
        for (ReverbState* s : {kept.get(), damped.get(), restarted.get()}) {
            drive(
                *s, 4800, 1.0f, [](int64_t n, float& l, float& r) { l = r = (n % 97) / 97.0f - 0.5f; },
                [](int64_t, ReverbOutput) {});
        }
        requestReverbDamping(*damped, 1.0f);
        requestReverbRestart(*restarted);
        const double keptEnergy = tailEnergy(*kept, 4800);
        EXPECT_GT(keptEnergy, 1e-4);
        EXPECT_GT(tailEnergy(*damped, 4800), 0.5 * keptEnergy);
        EXPECT_EQ(damped->damping, 1.0f);
        EXPECT_LT(tailEnergy(*restarted, 4800), 1e-20);
        EXPECT_EQ(restarted->algorithm, algorithm);
    }
}

TEST(ReverbSwitch, RequestsFromAnotherThreadReachTheAudioThreadWhole) {
    auto s = makeReverb(48000.0f, kLegacySpring);
    std::atomic<bool> done{false};
    std::thread parameters([&] {
        for (int i = 0; i < 3000; ++i) {
            if (i % 3 == 0) requestReverbSetup(*s, i % kReverbAlgorithmCount);
            requestReverbDamping(*s, (i % 11) / 10.0f);
            std::this_thread::yield();
        }
        requestReverbSetup(*s, kRefinedSpring);
        requestReverbDamping(*s, 0.3f);
        done = true;
    });
    int64_t notFinite = 0;
    const auto input = [](int64_t n, float& l, float& r) { l = r = (n % 89) / 89.0f - 0.5f; };
    const auto sink = [&](int64_t, ReverbOutput out) {
        if (!std::isfinite(out.left) || !std::isfinite(out.right)) ++notFinite;
    };
    while (!done) drive(*s, 256, 1.0f, input, sink);
    parameters.join();
    drive(*s, 256, 1.0f, input, sink);
    EXPECT_EQ(notFinite, 0);
    EXPECT_EQ(s->algorithm, kRefinedSpring);
    EXPECT_EQ(s->damping, 0.3f);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
