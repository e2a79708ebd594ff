// The generated tone bursts and the render summary: bursts start, ring and stop where asked, and the
// onset count sees each sound once, whatever its tail does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/render/signals.h"

namespace tapestrine::render {
namespace {

// At 48 000 frames a second, one millisecond is 48 frames; withSegments below relies on that
// factor.
constexpr double kRate = 48000.0;

// Counts sign changes between neighbouring samples in [from, to). A zero sample counts as
// non-negative, so a sine touching zero is not counted twice.
int zeroCrossings(const std::vector<float>& channel, size_t from, size_t to) {
    int count = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((channel[i - 1] < 0.0f) != (channel[i] < 0.0f)) ++count;
    return count;
}

// Bursts at 0.5 s and 1.0 s start at frames 24000 and 48000. Each should last 80 ms (3840 frames)
// and decay, and each should be counted as one onset.
TEST(ToneBursts, EachBurstRingsAtItsPitchForEightyMillisecondsFromItsStart) {
    const host::StereoBuffer audio = makeToneBursts({{0.5, 440.0}, {1.0, 1000.0}}, 96000, kRate);
    ASSERT_EQ(audio.frames(), 96000u);
    EXPECT_EQ(audio.sampleRate, kRate);
    EXPECT_EQ(audio.left, audio.right);
    const struct {
        size_t start;
        double hz;
    } bursts[] = {{24000, 440.0}, {48000, 1000.0}};
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.hz);
        const size_t end = b.start + 3840;  // 80 ms
        // The frame before the start is silent. The check begins at start + 1, so the start frame
        // itself is left unchecked.
        EXPECT_EQ(audio.left[b.start - 1], 0.0f);
        EXPECT_NE(audio.left[b.start + 1], 0.0f);
        EXPECT_NE(audio.left[end - 1], 0.0f);
        EXPECT_EQ(audio.left[end], 0.0f);
        // Two zero crossings per cycle over 80 ms.
        EXPECT_NEAR(zeroCrossings(audio.left, b.start, end), 2 * 0.08 * b.hz, 2);
        float first = 0.0f, last = 0.0f;
        // The peak of the first and of the last 10 ms (480 frames) of the burst; the end must be
        // under 5% of the start.
        for (size_t i = b.start; i < b.start + 480; ++i) first = std::max(first, std::fabs(audio.left[i]));
        for (size_t i = end - 480; i < end; ++i) last = std::max(last, std::fabs(audio.left[i]));
        EXPECT_GT(first, 0.3f);
        EXPECT_LE(first, 0.5f);
        EXPECT_LT(last, first * 0.05f) << "the burst decays";
    }
    EXPECT_EQ(countOnsets(audio), 2);
}

TEST(ToneBursts, BurstsCutOffByTheBufferEndAndOverlappingBurstsAddUp) {
    // A burst at 0.99 s is only 480 frames from the end of a 1 s buffer, so it is still sounding
    // at the last frame. The one at 5 s lies wholly past the end and must not lengthen the buffer.
    const host::StereoBuffer clipped = makeToneBursts({{0.99, 440.0}, {5.0, 440.0}}, 48000, kRate);
    EXPECT_EQ(clipped.frames(), 48000u);
    EXPECT_NE(clipped.left.back(), 0.0f);

    const host::StereoBuffer one = makeToneBursts({{0.0, 440.0}}, 4800, kRate);
    const host::StereoBuffer two = makeToneBursts({{0.0, 440.0}, {0.0, 440.0}}, 4800, kRate);
    // Exact float equality holds because two equal bursts summed are exactly double one.
    for (size_t i = 0; i < 4800; ++i) ASSERT_EQ(two.left[i], 2.0f * one.left[i]) << i;
}

// A buffer of silence with constant-level segments: {start ms, length ms, level}.
struct Segment {
    int startMs;
    int lengthMs;
    float level;
};
// Writes each segment as a negative level on the right channel only, leaving the left silent. The
// summary must therefore take magnitudes and look at both channels. Segments must fit inside
// `frames`, since nothing bounds the writes.
host::StereoBuffer withSegments(const std::vector<Segment>& segments, size_t frames = 48000) {
    host::StereoBuffer audio;
    audio.sampleRate = kRate;
    audio.left.assign(frames, 0.0f);
    audio.right.assign(frames, 0.0f);
    for (const Segment& s : segments)
        for (int i = s.startMs * 48; i < (s.startMs + s.lengthMs) * 48; ++i) audio.right[i] = -s.level;
    return audio;
}

// The gap cases bracket what counts as quiet: 50 ms of silence (150 to 200 ms) separates two
// sounds, 2 ms (150 to 152) does not. A 0.015 tail spanning 150 to 250 ms bridges the gap between
// the loud parts.
TEST(RenderSummary, CountsEachSoundThatStartsOutOfQuietOnce) {
    const struct {
        const char* what;
        std::vector<Segment> segments;
        size_t frames;
        int onsets;
    } cases[] = {
        {"silence", {}, 48000, 0},
        {"nothing at all", {}, 0, 0},
        {"shorter than one window", {{0, 5, 0.5f}}, 240, 0},
        {"one long sound", {{100, 500, 0.5f}}, 48000, 1},
        {"two sounds with quiet between", {{100, 50, 0.5f}, {200, 50, 0.5f}}, 48000, 2},
        {"a gap too short to be quiet", {{100, 50, 0.5f}, {152, 50, 0.5f}}, 48000, 1},
        {"too soft to count", {{100, 200, 0.015f}}, 48000, 0},
        {"a soft tail that never falls quiet", {{100, 50, 0.5f}, {150, 100, 0.015f}, {250, 50, 0.5f}}, 48000, 1},
        {"a sound at the very start", {{0, 30, 0.5f}}, 48000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countOnsets(withSegments(c.segments, c.frames)), c.onsets);
    }
}

TEST(RenderSummary, LengthInSecondsAndPeakOfTheLouderChannel) {
    // 72000 frames at 48 kHz gives 1.5 s. The right channel's -0.25 outweighs the left's 0.125, so
    // the peak is 0.25.
    host::StereoBuffer audio = withSegments({{10, 10, 0.25f}}, 72000);
    audio.left[5] = 0.125f;
    const AudioSummary summary = summarize(audio);
    EXPECT_DOUBLE_EQ(summary.seconds, 1.5);
    EXPECT_EQ(summary.peak, 0.25f);
    EXPECT_EQ(summary.onsets, 1);
}

}  // namespace
}  // namespace tapestrine::render
