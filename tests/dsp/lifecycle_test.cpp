// Flags and status through the host's calls, what suspend silences, and reinitialisation.
#include <gtest/gtest.h>

#include "effect/dsp/engine_buffers.h"
#include "platform/os/aligned_memory.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

using testing::kDefaultSpeedEf;
using testing::makeEngine;
using testing::setRate;
using testing::startAt;

// A snapshot of the three atomic flags, so each step is compared as a whole.
struct Flags {
    uint8_t ready;
    uint8_t rateValid;
    uint8_t status;
};

Flags flagsOf(const EngineState& e) {
    return {e.effectReady.load(), e.sampleRateValid.load(), e.effectStatus.load()};
}

// The step label is attached to every failure, so it shows which host call left the flags wrong.
void expectFlags(const EngineState& e, Flags expected, const char* step) {
    const Flags got = flagsOf(e);
    EXPECT_EQ(got.ready, expected.ready) << step;
    EXPECT_EQ(got.rateValid, expected.rateValid) << step;
    EXPECT_EQ(got.status, expected.status) << step;
}

TEST(Lifecycle, HostOrderMovesFlagsAndStatus) {
    auto engine = makeEngine();
    EngineState& e = *engine;
    expectFlags(e, {0, 0, kStatusConstructed}, "constructed");
    resumeEngine(e, kDefaultSpeedEf);
    // Resume before any rate marks the rate valid but cannot make the engine ready, since no lines
    // exist yet.
    expectFlags(e, {0, 1, kStatusBuffersMissing}, "resume without a rate");
    setRate(e, 48000.0f);
    // A rate change makes the engine ready but leaves the status for the next resume to update.
    expectFlags(e, {1, 1, kStatusBuffersMissing}, "rate set: ready, status kept");
    resumeEngine(e, kDefaultSpeedEf);
    expectFlags(e, {1, 1, kStatusRunning}, "resume");
    suspendEngine(e);
    expectFlags(e, {0, 1, kStatusSuspended}, "suspend");
    resumeEngine(e, kDefaultSpeedEf);
    expectFlags(e, {1, 1, kStatusRunning}, "resume again");
    setRate(e, 43999.0f);
    expectFlags(e, {0, 0, kStatusRateOutOfRange}, "refused rate");
    resumeEngine(e, kDefaultSpeedEf);
    // The 48000 Hz lines still exist, so resume sets ready again while the refused rate keeps
    // rateValid at 0.
    expectFlags(e, {1, 0, kStatusRateOutOfRange}, "resume at a refused rate: lines exist, rate invalid");
    freeEngineBuffers(e);
    // Freeing clears both ready and rateValid, and a later resume cannot restore them without
    // lines.
    expectFlags(e, {0, 0, kStatusBuffersMissing}, "freed");
    resumeEngine(e, kDefaultSpeedEf);
    expectFlags(e, {0, 0, kStatusBuffersMissing}, "resume after free");
    suspendEngine(e);
    expectFlags(e, {0, 0, kStatusSuspended}, "suspend after free");
}

TEST(Lifecycle, SuspendThenResumeLeavesEveryLineSilentAndTheStateClean) {
    auto engine = makeEngine();
    EngineState& e = *engine;
    startAt(e, 44100.0f);
    // Frames 0 to bufferLength inclusive are filled, one more than bufferLength, so the test
    // covers every frame the clear must reach.
    for (DelayLineFrame* line : e.delayBuffers)
        for (int32_t f = 0; f <= e.bufferLength; ++f)
            for (float& v : line[f].lane) v = 0.25f;
    // Reverb lines hold mask + 1 samples, so indices 0 to mask inclusive are filled.
    for (float* line : e.reverb.lines)
        for (int32_t i = 0; i <= e.reverb.mask; ++i) line[i] = -0.5f;
    e.writePosition = 1234;
    // Fade gains are zeroed here so that resume must set them back to 1.
    e.tapFadeGains.fill(0.0f);
    e.filterState[7].fill(3.0f);
    e.fbFilterState[2].fill(3.0f);
    e.peakMeters.fill(1.0f);
    e.envelopeOutput = 0.7f;
    // With an offset of 0.4, resume is expected to reset the main phase to 0 and put phases A and
    // B at -0.4 and 0.4.
    e.lfoPhaseOffset = 0.4f;
    e.lfoPhase = 2.0f;
    e.midiLearnFlag = 1.0f;
    // After resume the learned controller is expected to read 128.
    e.learnedCc = 7;
    e.tapGain.fill(2.0f);  // derived from a parameter: not running state

    suspendEngine(e);
    resumeEngine(e, kDefaultSpeedEf);

    for (const DelayLineFrame* line : e.delayBuffers)
        for (int32_t f = 0; f <= e.bufferLength; ++f)
            for (float v : line[f].lane) ASSERT_EQ(v, 0.0f) << "frame " << f;
    for (const float* line : e.reverb.lines)
        for (int32_t i = 0; i <= e.reverb.mask; ++i) ASSERT_EQ(line[i], 0.0f) << "sample " << i;
    EXPECT_EQ(e.writePosition, 0);
    for (int t = 0; t < kTapCount; ++t) EXPECT_EQ(e.tapFadeGains[t], 1.0f);
    EXPECT_EQ(e.filterState[7][5], 0.0f);
    EXPECT_EQ(e.fbFilterState[2][1], 0.0f);
    EXPECT_EQ(e.peakMeters[2], 0.0f);
    EXPECT_EQ(e.envelopeOutput, 0.0f);
    EXPECT_EQ(e.lfoPhase, 0.0f);
    EXPECT_EQ(e.lfoPhaseA, -0.4f);
    EXPECT_EQ(e.lfoPhaseB, 0.4f);
    EXPECT_EQ(e.midiLearnFlag, 0.0f);
    EXPECT_EQ(e.learnedCc, 128);
    EXPECT_EQ(e.tapGain[3], 2.0f);
    EXPECT_EQ(e.effectStatus.load(), kStatusRunning);
}

// Each row is a starting state; only the running engine should come out of reinitialisation ready.
TEST(Lifecycle, ReinitialisationNeverDeclaresReadyWhatWasNotReady) {
    const struct {
        const char* name;
        bool startRate;
        bool suspendFirst;
        bool freeFirst;
        uint8_t readyAfter;
    } rows[] = {
        {"running", true, false, false, 1},
        {"suspended", true, true, false, 0},
        {"never given a rate", false, false, false, 0},
        {"lines freed", true, false, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto engine = makeEngine();
        EngineState& e = *engine;
        if (row.startRate) startAt(e, 44100.0f);
        if (row.suspendFirst) suspendEngine(e);
        if (row.freeFirst) freeEngineBuffers(e);
        // Meters are set in every row to show that reinitialisation clears them even when it
        // leaves the engine not ready.
        e.peakMeters.fill(1.0f);
        reinitialiseEngine(e);
        EXPECT_EQ(e.effectReady.load(), row.readyAfter);
        EXPECT_EQ(e.peakMeters[0], 0.0f);
    }
}

TEST(Lifecycle, ReinitialisationWithALineMissingStaysNotReady) {
    auto engine = makeEngine();
    EngineState& e = *engine;
    // startAt leaves the ready flag at 1 before the line is taken away.
    startAt(e, 44100.0f);
    // A failed rate change that left the flag set by mistake must not be trusted.
    os::alignedFree(e.delayBuffers[2]);
    // Nulling the pointer lets reinitialisation find the line missing instead of holding a freed
    // address.
    e.delayBuffers[2] = nullptr;
    reinitialiseEngine(e);
    EXPECT_EQ(e.effectReady.load(), 0);
}

}  // namespace
}  // namespace tapestrine::dsp
