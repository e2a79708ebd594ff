// The envelope follower inside the block processors steps in every processed sample, whether or
// not anything reads it: a tap's cutoff with a follower share, or the master feedback module's
// cutoff while the module is on. Unread, it changes nothing the taps hear; a reader that appears,
// goes and comes back hears the follower as it ran all along, never one restarted from silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/envelope.h"
#include "effect/dsp/tempo_lfo.h"
#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

void followInput(EngineState& e) {
    e.followerSource = kFollowInput;
    e.followerInputLeft = &e.inputFrameLeft[0];
    e.followerInputRight = &e.inputFrameRight[0];
}

// Four taps with low-pass filters whose cutoffs the LFO moves (no follower share); the follower
// listens to the input, which the input gain of 1 passes unchanged.
std::unique_ptr<EngineState> lfoModulatedEngine() {
    auto e = makeRunningEngine();
    for (int t = 0; t < 4; ++t) {
        const size_t j = size_t(t);
        switchTapOn(*e, t, 300 * (t + 1), 0.7f);
        e->filterKind[t] = kKindLpf;
        e->filterQ[j] = 1.0f;
        e->filterWet[j] = 1.0f;
        e->filterDry[j] = 0.0f;
        e->filterCutoffHz[j] = 500.0f * float(t + 1);
        e->modAmountA[j] = 0.5f;
    }
    e->lfoOn = 1.0f;
    e->lfoShape = kLfoSine;
    e->lfoRateHz = 3.0f;
    e->lfoPhaseStep = lfoPhaseStepFor(e->lfoRateHz, kRate);
    followInput(*e);
    return e;
}

// Two plain taps: no filter, no drive, nothing modulated, no feedback and no reverb, so that the
// blocks take their plain variant. The LFO is on (with it off the follower's output is 0).
std::unique_ptr<EngineState> plainEngine() {
    auto e = makeRunningEngine();
    switchTapOn(*e, 0, 300, 0.7f);
    switchTapOn(*e, 5, 700, 0.5f);
    e->modAmountA.fill(0.0f);
    e->modAmountB.fill(0.0f);
    e->lfoOn = 1.0f;
    e->lfoShape = kLfoSine;
    followInput(*e);
    return e;
}

Stereo slice(const Stereo& in, size_t from, size_t frames) {
    Stereo out(frames);
    for (size_t i = 0; i < frames; ++i) {
        out.left[i] = in.left[from + i];
        out.right[i] = in.right[from + i];
    }
    return out;
}

// The follower started from silence and fed `in` from its first frame, as a standalone stage.
EnvelopeState followerFromSilence(const EngineState& e, const Stereo& in) {
    EnvelopeState f;
    f.envelopeFastCoef = e.envelopeFastCoef;
    f.envelopeSlowCoef = e.envelopeSlowCoef;
    resetEnvelope(f);
    for (size_t i = 0; i < in.frames(); ++i) stepEnvelope(f, in.left[i], in.right[i], e.squareTable);
    return f;
}

void expectSameFollower(const EngineState& e, const EnvelopeState& f, const char* what) {
    EXPECT_EQ(e.envelopeMean, f.envelopeMean) << what;
    EXPECT_EQ(e.envelopeSpread, f.envelopeSpread) << what;
    EXPECT_EQ(e.envelopeFast, f.envelopeFast) << what;
    EXPECT_EQ(e.envelopeOutput, f.envelopeOutput) << what;
}

TEST(FollowerReaders, AnUnreadFollowerChangesNothingTheTapsHear) {
    const Stereo in = noise(6000, 11, 0.8f);
    auto unread = lfoModulatedEngine();
    // The master module reads the follower here, but adds nothing to the lines (its gain is 0),
    // so the taps hear the same as above.
    auto read = lfoModulatedEngine();
    read->feedbackOn = 1.0f;
    read->fbModAmountB = 0.5f;
    for (int g = 0; g < 2; ++g) {
        const Stereo a = run(*unread, in, g == 0 ? 512 : 1, TapGroups::Four);
        const Stereo b = run(*read, in, g == 0 ? 512 : 1, TapGroups::Four);
        EXPECT_TRUE(sameBits(a.left, b.left)) << "block " << (g == 0 ? 512 : 1);
        EXPECT_TRUE(sameBits(a.right, b.right)) << "block " << (g == 0 ? 512 : 1);
    }
    EXPECT_GT(unread->envelopeMean, 0.01) << "followed, though unread";
    expectSameFollower(*unread, *read, "unread against read");
}

struct Reader {
    const char* what;
    std::function<std::unique_ptr<EngineState>()> make;
    std::function<void(EngineState&, bool)> set;  // reader on or off
};

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.what;
}

class FollowerReader : public ::testing::TestWithParam<Reader> {};

TEST_P(FollowerReader, HearsTheFollowerAsItRanAllAlong) {
    const Reader c = GetParam();
    const Stereo in = noise(5 * 512, 5, 0.9f);
    auto e = c.make();
    run(*e, slice(in, 0, 1024), 512, TapGroups::Four);  // loud, unread
    expectSameFollower(*e, followerFromSilence(*e, slice(in, 0, 1024)), "unread");

    c.set(*e, true);
    run(*e, slice(in, 1024, 512), 512, TapGroups::Four);
    expectSameFollower(*e, followerFromSilence(*e, slice(in, 0, 1536)), "a reader appears");

    // Gone for a block, back for the next.
    c.set(*e, false);
    run(*e, slice(in, 1536, 512), 512, TapGroups::Four);
    c.set(*e, true);
    run(*e, slice(in, 2048, 512), 512, TapGroups::Four);
    expectSameFollower(*e, followerFromSilence(*e, slice(in, 0, 2560)), "gone and back");
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FollowerReader,
    ::testing::Values(
        Reader{"a tap's cutoff", lfoModulatedEngine, [](EngineState& e, bool on) { e.modAmountB[2] = on ? 0.4f : 0.0f; }},
        Reader{"a tap of the other group (not run by this processor)", lfoModulatedEngine,
               [](EngineState& e, bool on) { e.modAmountB[6] = on ? 0.4f : 0.0f; }},
        Reader{"the feedback module's cutoff", lfoModulatedEngine,
               [](EngineState& e, bool on) {
                   e.feedbackOn = on ? 1.0f : 0.0f;
                   e.fbModAmountB = 0.4f;
               }},
        Reader{"the feedback module's share while the module is off", lfoModulatedEngine,
               [](EngineState& e, bool on) { e.fbModAmountB = on ? 0.4f : 0.0f; }},
        Reader{"none, in plain blocks", plainEngine, [](EngineState&, bool) {}}));

// DepthFT1 moved from 0.5 to 0.75 with SourceF1 at 1 (the follower's share of tap 1's cutoff
// modulation from 0 to 0.5) while a steady 2 kHz sine plays, tap 1 a low-pass at 632 Hz and the LFO
// on without a share of that cutoff. The follower has followed the sine all along, so its output
// sits near the centre of its window and the cutoff barely moves; a follower started from silence
// at the move would throw it up 1.5 octaves at once. The cutoff must also be the one of an engine
// whose follower some other reader kept busy before the move.
TEST(FollowerReaders, ADepthMoveOnASteadySineMovesTheCutoffLittle) {
    constexpr float kCutoffHz = 632.4555f;
    constexpr size_t kSettle = 240000;  // five seconds of the sine before the move
    constexpr size_t kAfterMove = 480;  // 10 ms
    const auto make = [] {
        auto e = makeRunningEngine();
        switchTapOn(*e, 0, 100, 1.0f);
        e->filterKind[0] = kKindLpf;
        e->filterQ[0] = 1.0f;
        e->filterWet[0] = 1.0f;
        e->filterDry[0] = 0.0f;
        e->filterCutoffHz[0] = kCutoffHz;
        e->modAmountA.fill(0.0f);
        e->modAmountB.fill(0.0f);
        e->lfoOn = 1.0f;
        e->lfoShape = kLfoSine;
        e->lfoRateHz = 0.41f;
        e->lfoPhaseStep = lfoPhaseStepFor(e->lfoRateHz, kRate);
        computeEnvelopeCoefficients(*e, kRate, envelopeTimeForSpeed(0.125f));  // SpeedEF of program 0
        followInput(*e);
        return e;
    };
    Stereo sine(kSettle + kAfterMove);
    for (size_t i = 0; i < sine.frames(); ++i)
        sine.left[i] = sine.right[i] = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 2000.0 * double(i) / kRate));

    auto moved = make();
    auto readAllAlong = make();
    readAllAlong->modAmountB[3] = 0.5f;  // tap 4, off, reads the follower from the start
    for (EngineState* e : {moved.get(), readAllAlong.get()}) {
        run(*e, slice(sine, 0, kSettle), 512, TapGroups::Four);
        ASSERT_NEAR(e->tapCutoffSmoothed[0], kCutoffHz, 0.01f) << "settled before the move";
        e->modAmountB[0] = 0.5f;
    }
    double widest = 0.0;
    for (size_t i = kSettle; i < sine.frames(); ++i) {
        const Stereo one = slice(sine, i, 1);
        run(*moved, one, 1, TapGroups::Four);
        run(*readAllAlong, one, 1, TapGroups::Four);
        widest = std::max(widest, std::fabs(std::log2(double(moved->tapCutoffSmoothed[0]) / kCutoffHz)));
        ASSERT_EQ(moved->tapCutoffSmoothed[0], readAllAlong->tapCutoffSmoothed[0]) << "sample " << i - kSettle;
    }
    EXPECT_LT(widest, 1.0 / 3.0) << "octaves";
}

}  // namespace
}  // namespace tapestrine::dsp::testing
