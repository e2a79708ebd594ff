// Echo chains through each feedback path: an impulse comes back at the exact sample of its loop
// (pre D, post D + 1, MULTITAP D + 1 either way, the master module outside MULTITAP D) at the
// exact level, and nothing is heard in between.
#include <gtest/gtest.h>

#include <string>

#include "tests/dsp_feedback/feedback_rig.h"

namespace tapestrine::dsp::testing {
namespace {

// Tap 1's left output must hold ratio^k at first + k loop for k = 0..repeats and 0 elsewhere.
void expectEchoChain(const std::vector<RigSample>& out, int32_t first, int32_t loop, float ratio, int repeats,
                     const std::string& what) {
    float level = 1.0f;
    int k = 0;
    const size_t end = size_t(first + repeats * loop + 1);
    ASSERT_LE(end, out.size()) << what;
    for (size_t n = 0; n < end; ++n) {
        const bool echo = int32_t(n) >= first && (int32_t(n) - first) % loop == 0;
        if (echo) {
            EXPECT_EQ(out[n].tapLeft[0], level) << what << ": repeat " << k << " at sample " << n;
            level *= ratio;
            ++k;
        } else {
            ASSERT_EQ(out[n].tapLeft[0], 0.0f) << what << ": nothing between the repeats, sample " << n;
        }
    }
}

struct ChainCase {
    const char* what;
    int32_t mode;
    bool post;
    float send;        // AmtFBT x TAPtoFB of tap 1
    bool master;       // the master module on, unit gain, straight pans, on tap 1
    int32_t loopPlus;  // the loop is the delay plus this
    float ratio;
};

const ChainCase kChains[] = {
    {"TAPESTRINE pre", kTapestrine, false, 0.5f, false, 0, 0.5f},
    {"TAPESTRINE post", kTapestrine, true, 0.5f, false, 1, 0.5f},
    {"TAPESTRINE master module on the selected tap", kTapestrine, false, 0.0f, true, 0, 1.0f},
    {"MULTITAP pre send", kMultiTap, false, 0.5f, true, 1, 0.5f},
    {"MULTITAP post send", kMultiTap, true, 0.5f, true, 1, 0.5f},
    {"MULTIFB pre", kMultiFb, false, 0.5f, false, 0, 0.5f},
    {"MULTIFB post", kMultiFb, true, 0.75f, false, 1, 0.75f},
};

TEST(EchoChain, EachPathRepeatsAtItsLoopLengthAndLevel) {
    for (const ChainCase& c : kChains) {
        for (int32_t d : {1, 37, 250}) {
            FeedbackRig rig;
            rig.setMode(c.mode);
            for (int t = 0; t < kTapCount; ++t) rig.setTap(t, 1000 + t, 0.0f, false);
            rig.setTap(0, d, c.send, c.post);
            if (c.master) rig.setMaster(1.0f, 0.0f, 1.0f);
            const int32_t loop = d + c.loopPlus;
            const auto out = rig.impulse(size_t(d + 8 * loop + 1), 1.0f, 0.0f);
            expectEchoChain(out, d, loop, c.ratio, 8, std::string(c.what) + ", delay " + std::to_string(d));
        }
    }
}

// A delay of 0: the tap hears this sample's frame, own pre feedback included, and a pre loop
// of length 0 does not recur; a post loop takes one sample.
TEST(EchoChain, ZeroDelay) {
    FeedbackRig pre;
    pre.setTap(0, 0, 0.5f, false);
    const auto a = pre.impulse(4, 1.0f, 0.0f);
    EXPECT_EQ(a[0].tapLeft[0], 1.5f);
    EXPECT_EQ(a[1].tapLeft[0], 0.0f);

    FeedbackRig post;
    post.setTap(0, 0, 0.5f, true);
    const auto b = post.impulse(4, 1.0f, 0.0f);
    EXPECT_EQ(b[0].tapLeft[0], 1.0f);
    EXPECT_EQ(b[1].tapLeft[0], 0.5f);
    EXPECT_EQ(b[2].tapLeft[0], 0.25f);
}

// Pre feedback takes the raw read: the lane repeats at 1, 0.5, 0.25 whatever the tap's gain,
// filter and drive do to what is heard. Post feedback takes what is heard, so the same chain
// is in its loop.
TEST(EchoChain, PreIgnoresTheTapChainPostPassesIt) {
    const int32_t d = 120;
    for (bool post : {false, true}) {
        FeedbackRig rig;
        rig.setTap(0, d, 0.5f, post);
        rig.tapGain[0] = 0.5f;
        if (!post) {
            setFilter(rig.bank, 0, kKindLpf, 2000.0f, 0.9f, 1.0f);
            setDrive(rig.bank, 0, true, true, 1.0f);
        }
        const int32_t loop = post ? d + 1 : d;
        const auto out = rig.impulse(size_t(d + 4 * loop + 1), 1.0f, 0.0f);
        float level = 1.0f;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(out[size_t(d + k * loop)].readLeft[0], level) << (post ? "post" : "pre") << " repeat " << k;
            level *= post ? 0.25f : 0.5f;  // post: the send times the tap's gain
        }
        if (post) {
            EXPECT_EQ(out[size_t(d + loop)].tapLeft[0], 0.125f);
        }
    }
}

// Right follows its own lanes: a right-only impulse repeats on the right only.
TEST(EchoChain, ChannelsStayApartWithoutTheMaster) {
    FeedbackRig rig;
    rig.setTap(0, 40, 0.5f, true);
    const auto out = rig.impulse(200, 0.0f, 1.0f);
    EXPECT_EQ(out[40].tapRight[0], 1.0f);
    EXPECT_EQ(out[81].tapRight[0], 0.5f);
    for (const RigSample& s : out) ASSERT_EQ(s.tapLeft[0], 0.0f);
}

// Pre feedback has no limit of its own: at AmtFBT 1 a repeat never decays, and a held input
// piles up in the lane beyond 16 while the tap's output stops at 16.
TEST(EchoChain, PreFeedbackAtFullAmountSustainsAndIsUnlimited) {
    FeedbackRig rig;
    rig.setTap(0, 50, 1.0f, false);
    const auto out = rig.impulse(50 * 2000 + 1, 1.0f, 0.0f);
    for (int k = 1; k <= 2000; ++k) ASSERT_EQ(out[size_t(50 * k)].tapLeft[0], 1.0f) << "repeat " << k;

    FeedbackRig held;
    held.setTap(0, 10, 1.0f, false);
    RigSample last{};
    for (int n = 0; n <= 10 * 40; ++n) last = held.step(1.0f, 1.0f);
    EXPECT_EQ(last.readLeft[0], 40.0f);
    EXPECT_EQ(last.tapLeft[0], kTapLimit);
    EXPECT_EQ(last.sumLeft, kTapLimit);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
