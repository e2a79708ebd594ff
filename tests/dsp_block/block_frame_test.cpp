// The block frame: bypass, fades after a delay jump, block-start corrections and tempo, the
// floating-point mode, and the flags around every block.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>

#include "effect/dsp/block_start.h"
#include "parameters/parameter_index.h"
#include "platform/os/fpu.h"
#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Compares floats by their bit pattern, copied with memcpy, so -0.0 differs from 0.0 and a NaN
// matches itself, which == on floats would not do.
uint32_t bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Values a plain copy must keep bit for bit, the awkward ones included.
Stereo awkwardInput() {
    // Signed zeros, two denormals (below the smallest normal float), a large finite value,
    // infinity and NaN: a bypass that scales, adds zero or flushes denormals would change some of
    // these bits.
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            1e-39f,
                            -1e-40f,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            0.123f};
    // 300 frames fit in one 512-frame block, so run() processes them as a single block.
    Stereo in(300);
    for (size_t i = 0; i < in.frames(); ++i) {
        in.left[i] = values[i % 10];
        // The right channel is offset by three entries, so each frame carries different values on
        // its two sides and a channel swap shows.
        in.right[i] = values[(i + 3) % 10];
    }
    return in;
}

// A label plus a function that puts the engine or the hooks into one bypass condition.
struct BypassCase {
    const char* what;
    void (*cause)(EngineState&, FakeHooks&);
};

class Bypass : public ::testing::TestWithParam<BypassCase> {};

TEST_P(Bypass, OutputIsTheInputBitForBitAndThePassedFramesAreCleared) {
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 10, 1.0f);
    // Fill the lines with a processed block first.
    run(*e, Stereo(1000));
    // After the 1000 processed frames the write position is 1000, so slot 1000 is the first frame
    // of the bypassed block; lane 2 there must be zeroed even though the block is not processed.
    for (int k = 0; k < kDelayLineCount; ++k) std::fill_n(e->delayBuffers[k][1000].lane, 4, 0.75f);
    FakeHooks hooks;
    GetParam().cause(*e, hooks);

    const Stereo in = awkwardInput();
    const Stereo out = run(*e, in, 512, TapGroups::Eight, hooks);  // one block
    for (size_t i = 0; i < in.frames(); ++i) {
        ASSERT_EQ(bits(out.left[i]), bits(in.left[i])) << GetParam().what << " at " << i;
        ASSERT_EQ(bits(out.right[i]), bits(in.right[i])) << GetParam().what << " at " << i;
    }
    for (int k = 0; k < kDelayLineCount; ++k) EXPECT_EQ(e->delayBuffers[k][1000].lane[2], 0.0f) << GetParam().what;
    // The write position still advances over bypassed frames: 1000 + 300.
    EXPECT_EQ(e->writePosition, 1300);
    // The meters are still fed during bypass; the infinity in the awkward input is the left input
    // peak.
    EXPECT_EQ(e->meterPeaks.peek(tapestrine::dsp::kInputLeftMeter), std::numeric_limits<float>::infinity());
}

// Each case raises exactly one cause: POWER off, not ready, refused rate, a pending reset, or
// hooks reporting a program being applied.
INSTANTIATE_TEST_SUITE_P(
    Frame, Bypass,
    ::testing::Values(BypassCase{"POWER off", [](EngineState& e, FakeHooks&) { e.powerOn = 0.0f; }},
                      BypassCase{"not ready", [](EngineState& e, FakeHooks&) { e.effectReady = 0; }},
                      BypassCase{"rate refused", [](EngineState& e, FakeHooks&) { e.sampleRateValid = 0; }},
                      BypassCase{"reset requested", [](EngineState& e, FakeHooks&) { e.muteRequest = 1; }},
                      BypassCase{"program being applied", [](EngineState&, FakeHooks& h) { h.applying = true; }}));

// Input and output pointers alias here; memcmp compares bytes, so NaN and -0.0 must survive the
// in-place pass too.
TEST(Bypass, InPlaceBuffersStayExact) {
    auto e = makeRunningEngine();
    e->powerOn = 0.0f;
    const Stereo in = awkwardInput();
    Stereo buffer = in;
    FakeHooks hooks;
    runBlock(*e,
             BlockIo{buffer.left.data(), buffer.right.data(), buffer.left.data(), buffer.right.data(),
                     int32_t(buffer.frames())},
             TapGroups::Four, hooks);
    EXPECT_EQ(std::memcmp(buffer.left.data(), in.left.data(), in.frames() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(buffer.right.data(), in.right.data(), in.frames() * sizeof(float)), 0);
}

// Two 32-frame blocks: the first calls reinitialise and clears both flags, so the second does not
// call it again.
TEST(Bypass, ResetRequestIsServedOnceByTheNextBlock) {
    auto e = makeRunningEngine();
    e->muteRequest = 1;
    e->reinitPending = 1;
    FakeHooks hooks;
    run(*e, Stereo(64), 32, TapGroups::Four, hooks);  // two blocks
    EXPECT_EQ(hooks.reinits, 1);
    EXPECT_EQ(e->muteRequest.load(), 0);
    EXPECT_EQ(e->reinitPending.load(), 0);
}

// With the lines freed and effectReady forced to 1, the block must still pass the input through;
// entry 2 is the value 1.0.
TEST(Bypass, MissingLinesAreSkippedAndNeverProcessed) {
    auto e = makeRunningEngine();
    freeRateBuffers(*e);
    e->effectReady = 1;  // even when a flag claims otherwise
    const Stereo in = awkwardInput();
    const Stereo out = run(*e, in);
    EXPECT_EQ(bits(out.left[2]), bits(in.left[2]));
}

// Tap 0 and tap 5 start at fade gain 0 with the counter reset; with DC 1 on the left and the other
// settings from makeRunningEngine, the left output equals tap 0's fade gain.
TEST(Fades, TapIsSilentForTheWaitThenRampsToFullLevel) {
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 0, 1.0f);  // hears this sample's input: its output is its fade gain
    switchTapOn(*e, 5, 0, 1.0f);
    e->tapFadeGains[0] = 0.0f;
    e->tapFadeGains[5] = 0.0f;
    e->tapFadeCounter = 0;
    Stereo dc(60000);
    std::fill(dc.left.begin(), dc.left.end(), 1.0f);
    // The four-tap processor leaves the fade of tap 6 alone.
    const Stereo out = run(*e, dc, 512, TapGroups::Four);

    const int32_t wait = e->tapFadeWait;
    // The wait at 48 kHz is 24000 samples, half the rate.
    ASSERT_EQ(wait, 24000);
    EXPECT_EQ(out.left[size_t(wait) - 1], 0.0f);  // counter == wait: still waiting
    // Each sample past the wait adds 2 / rate, so full level is reached after about 24000 steps
    // and then held at exactly 1.
    EXPECT_FLOAT_EQ(out.left[size_t(wait)], 2.0f / kRate);
    // About rate / 2 steps of 2 / rate (the float sum of the steps lands within a few of them).
    EXPECT_LT(out.left[size_t(wait) + 23900], 1.0f);
    EXPECT_EQ(out.left[size_t(wait) + 24100], 1.0f);
    EXPECT_EQ(e->tapFadeGains[5], 0.0f);
}

// Restarting the counter holds tap 0's 0.5 (100 samples are far short of the wait), while tap 1,
// already at full, keeps 1.0.
TEST(Fades, ARestartHoldsRampsBelowFullButNotTapsAtFull) {
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 0, 1.0f);
    switchTapOn(*e, 1, 0, 1.0f);
    e->tapFadeGains[0] = 0.5f;
    e->tapFadeCounter = 0;
    Stereo dc(100);
    std::fill(dc.left.begin(), dc.left.end(), 1.0f);
    run(*e, dc);
    EXPECT_EQ(e->tapFadeGains[0], 0.5f);
    EXPECT_EQ(e->tapFadeGains[1], 1.0f);
}

TEST(Fades, CounterStopsAtItsTopInsteadOfWrapping) {
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 0, 1.0f);
    e->tapFadeGains[0] = 0.0f;
    // Three below the top, so ten samples would overflow; the counter saturates at INT32_MAX,
    // which is past the wait, so all ten samples ramp: 10 x 2 / 48000.
    e->tapFadeCounter = INT32_MAX - 3;
    run(*e, Stereo(10));
    EXPECT_EQ(e->tapFadeCounter, INT32_MAX);
    EXPECT_FLOAT_EQ(e->tapFadeGains[0], 10.0f * 2.0f / kRate);  // still rising
}

// Starting write position and tap-0 delay, then the values the block start must leave.
struct CorrectionCase {
    const char* what;
    int32_t writePosition;
    int32_t delay;
    int32_t expectWrite;
    int32_t expectDelay;
};

class BlockStart : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(BlockStart, WhatDoesNotFitTheLineIsCorrectedBeforeAnyAccess) {
    const CorrectionCase c = GetParam();
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 0, 1.0f);
    e->writePosition = c.writePosition;
    e->tapDelaySamples[0] = c.delay;
    // An empty input runs one zero-frame block, so only the block-start corrections happen before
    // the checks.
    run(*e, Stereo(0));
    EXPECT_EQ(e->writePosition, c.expectWrite) << c.what;
    EXPECT_EQ(e->tapDelaySamples[0], c.expectDelay) << c.what;
    for (int t = 0; t < kTapCount; ++t) {
        EXPECT_GE(e->tapReadPositions[t], 0) << c.what;
        EXPECT_LE(e->tapReadPositions[t], kLine) << c.what;
    }
    // 5000 frames then read and write the corrected positions.
    run(*e, Stereo(5000));  // and processing stays inside the lines
}

// Write positions past the line or negative go to 0; kLine itself is a valid ring index and is
// kept; delays are clamped into [0, kLine].
INSTANTIATE_TEST_SUITE_P(Frame, BlockStart,
                         ::testing::Values(CorrectionCase{"write position past a shorter line", 2000000, 100, 0, 100},
                                           CorrectionCase{"negative write position", -7, 100, 0, 100},
                                           CorrectionCase{"last frame of the ring is valid", kLine, 100, kLine, 100},
                                           CorrectionCase{"delay longer than the line", 5, 9000000, 5, kLine},
                                           CorrectionCase{"negative delay", 5, -3, 5, 0}));

TEST(BlockStart, ZeroFrameBlockRunsTheBookkeepingOnly) {
    auto e = makeRunningEngine();
    e->processingStarted = 0;
    FakeHooks hooks;
    // Null buffers with zero frames: the started flag is set, the busy flag is lowered again and
    // the write position does not move.
    runBlock(*e, BlockIo{nullptr, nullptr, nullptr, nullptr, 0}, TapGroups::Eight, hooks);
    EXPECT_EQ(e->processingStarted.load(), 1);
    EXPECT_EQ(e->processingBusy.load(), 0);
    EXPECT_EQ(e->writePosition, 0);
}

// Sync mode takes the host's 90 BPM; four sixteenths are one beat, 48000 x 60 / 90 = 32000
// samples, 666.7 ms rounded to 667, and 32000 / 384000 of the line.
TEST(BlockStart, SyncModeTakesOverAChangedAcceptedHostTempo) {
    auto e = makeRunningEngine();
    e->timeMode = 1.0f;
    e->tapNoteUnits[0] = 4;  // four sixteenths: a beat
    FakeHooks hooks;
    hooks.tempoValid = true;
    hooks.tempo = 90.0f;
    run(*e, Stereo(0), 512, TapGroups::Four, hooks);
    EXPECT_EQ(e->tempoBpm, 90.0f);
    EXPECT_EQ(e->lastHostTempo, 90.0f);
    EXPECT_FLOAT_EQ(e->working[kCurrentTempo], 0.1875f);
    EXPECT_EQ(e->tapDelaySamples[0], 32000);  // 48000 x 60 / 90
    EXPECT_EQ(e->tapDelayMs[0], 667);
    EXPECT_FLOAT_EQ(e->tapDelayFraction[0], 32000.0f / float(kLine));
    // The stored program values begin with the current tempo and end with tap 8's delay time.
    ASSERT_FALSE(hooks.stored.empty());
    EXPECT_EQ(hooks.stored.front().first, kCurrentTempo);
    EXPECT_EQ(hooks.stored.back().first, kDelayTimeTap0 + 7);

    // Out of range: remembered only.
    hooks.tempo = 321.0f;
    hooks.stored.clear();
    run(*e, Stereo(0), 512, TapGroups::Four, hooks);
    EXPECT_EQ(e->lastHostTempo, 321.0f);
    EXPECT_EQ(e->tempoBpm, 90.0f);
    EXPECT_NE(hooks.stored.front().first, kCurrentTempo);
}

// In Time mode the host is never asked for tempo and no delay values are stored.
TEST(BlockStart, TimeModeNeitherAsksForTempoNorStoresDelays) {
    auto e = makeRunningEngine();
    FakeHooks hooks;
    hooks.tempoValid = true;
    run(*e, Stereo(0), 512, TapGroups::Four, hooks);
    EXPECT_EQ(hooks.tempoQueries, 0);
    EXPECT_TRUE(hooks.stored.empty());
}

// 40 sixteenths of 6000 samples would be 240000, past the 96000-sample span; units drop until 16 x
// 6000 = 96000 fits.
TEST(BlockStart, NoteDelaysLoseUnitsUntilTheyFitTheBars) {
    auto e = makeRunningEngine();
    e->timeMode = 0.5f;
    e->barSpanSamples = 96000;  // two bars at 120 BPM
    e->tapNoteUnits[2] = 40;
    e->tapDelaySamples[2] = 240000;
    FakeHooks hooks;
    run(*e, Stereo(0), 512, TapGroups::Four, hooks);
    EXPECT_EQ(e->tapNoteUnits[2], 16);  // 6000 samples a sixteenth at 120 BPM
    EXPECT_EQ(e->tapDelaySamples[2], 96000);
}

// A denormal input on the dry-only path comes out as 0, and the MXCSR read afterwards matches the
// caller's value from before the block.
TEST(FloatMode, DenormalsAreFlushedInsideTheBlockAndTheCallersModeIsKept) {
    auto e = makeRunningEngine();
    e->levelVector[2] = e->levelVectorSmoothed[2] = 1.0f;  // dry path only
    const uint32_t before = os::readMxcsr();
    Stereo in(4);
    in.left[1] = 1e-39f;
    const Stereo out = run(*e, in);
    EXPECT_EQ(out.left[1], 0.0f);
    EXPECT_EQ(os::readMxcsr(), before);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
