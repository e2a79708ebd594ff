// The envelope follower inside the block processors steps only while something reads it: a tap's
// cutoff with a follower share, or the master feedback module's cutoff while the module is on.
// Unread, it changes nothing the taps hear; a reader that appears hears it from silence, as after
// a reset, and so does a reader that comes back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "effect/dsp/envelope.h"
#include "effect/dsp/tempo_lfo.h"
#include "tests/dsp_block/block_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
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
    e->followerSource = kFollowInput;
    e->followerInputLeft = &e->inputFrameLeft[0];
    e->followerInputRight = &e->inputFrameRight[0];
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

// The follower started from silence and fed `in`, as a standalone stage.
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
    // so the taps hear the same as above while the follower runs.
    auto read = lfoModulatedEngine();
    read->feedbackOn = 1.0f;
    read->fbModAmountB = 0.5f;
    for (int g = 0; g < 2; ++g) {
        const Stereo a = run(*unread, in, g == 0 ? 512 : 1, TapGroups::Four);
        const Stereo b = run(*read, in, g == 0 ? 512 : 1, TapGroups::Four);
        EXPECT_TRUE(sameBits(a.left, b.left)) << "block " << (g == 0 ? 512 : 1);
        EXPECT_TRUE(sameBits(a.right, b.right)) << "block " << (g == 0 ? 512 : 1);
    }
    EXPECT_EQ(unread->envelopeMean, 0.0) << "stood still";
    EXPECT_GT(read->envelopeMean, 0.01) << "followed";
}

struct Reader {
    const char* what;
    std::function<void(EngineState&, bool)> set;  // reader on or off
    bool reads;
};

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.what;
}

class FollowerReader : public ::testing::TestWithParam<Reader> {};

TEST_P(FollowerReader, StartsTheFollowerFromSilenceWhenItAppears) {
    const Reader c = GetParam();
    const Stereo in = noise(5 * 512, 5, 0.9f);
    auto e = lfoModulatedEngine();
    run(*e, slice(in, 0, 1024), 512, TapGroups::Four);  // loud, unread
    EXPECT_EQ(e->envelopeMean, 0.0) << c.what;

    c.set(*e, true);
    const Stereo first = slice(in, 1024, 512);
    run(*e, first, 512, TapGroups::Four);
    if (!c.reads) {
        EXPECT_EQ(e->envelopeMean, 0.0) << c.what;
        return;
    }
    expectSameFollower(*e, followerFromSilence(*e, first), c.what);

    // Gone for a block, back for the next: from silence again.
    c.set(*e, false);
    run(*e, slice(in, 1536, 512), 512, TapGroups::Four);
    c.set(*e, true);
    const Stereo again = slice(in, 2048, 512);
    run(*e, again, 512, TapGroups::Four);
    expectSameFollower(*e, followerFromSilence(*e, again), c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FollowerReader,
    ::testing::Values(Reader{"a tap's cutoff", [](EngineState& e, bool on) { e.modAmountB[2] = on ? 0.4f : 0.0f; },
                             true},
                      Reader{"a tap of the other group (not run by this processor)",
                             [](EngineState& e, bool on) { e.modAmountB[6] = on ? 0.4f : 0.0f; }, true},
                      Reader{"the feedback module's cutoff",
                             [](EngineState& e, bool on) {
                                 e.feedbackOn = on ? 1.0f : 0.0f;
                                 e.fbModAmountB = 0.4f;
                             },
                             true},
                      Reader{"the feedback module's share while the module is off",
                             [](EngineState& e, bool on) { e.fbModAmountB = on ? 0.4f : 0.0f; }, false}));

}  // namespace
}  // namespace tapestrine::dsp::testing
