// Where each network reads its lines: the delays at 44.1 kHz, the same lengths in milliseconds at
// every other rate, the line size per rate, and an allocation that fails part-way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/os/aligned_memory.h"
#include "tests/dsp_reverb/reverb_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

struct LineLength {
    ReverbLine line;
    int32_t samplesAt44k;
    double ms;
};

struct Network {
    int32_t algorithm;
    std::vector<LineLength> lines;  // every other line is unused: delay 0
};

const Network kNetworks[] = {
    {kLegacySpring,
     {{kLineA1, 2384, 54.04},
      {kLineA2, 2384, 54.04},
      {kLineA3, 2874, 65.16},
      {kLineA4, 2874, 65.16},
      {kLineA5, 3466, 78.58},
      {kLineA6, 3466, 78.58},
      {kLineB1, 75, 1.70},
      {kLineB2, 75, 1.70},
      {kLineB3, 63, 1.41},
      {kLineB4, 63, 1.41},
      {kLineB5, 57, 1.28},
      {kLineB6, 57, 1.28},
      {kLineC1, 380, 8.60},
      {kLineC2, 374, 8.47},
      {kLineC3, 310, 7.02},
      {kLineC4, 315, 7.12}}},
    {kLegacyPlate,
     {{kLineB1, 10708, 242.80},
      {kLineB2, 8959, 203.14},
      {kLineB3, 11089, 251.45},
      {kLineB4, 8433, 191.20},
      {kLineB5, 10310, 233.77},
      {kLineB6, 9840, 223.11},
      {kLineC1, 2107, 47.76},
      {kLineC2, 790, 17.89},
      {kLineC3, 1540, 34.90},
      {kLineC4, 595, 13.48}}},
    {kRefinedSpring,
     {{kLineA1, 1383, 31.35},
      {kLineA2, 1385, 31.39},
      {kLineA3, 1688, 38.27},
      {kLineA4, 1691, 38.33},
      {kLineA5, 1534, 34.77},
      {kLineA6, 1536, 34.81},
      {kLineB1, 146, 3.31},
      {kLineB2, 142, 3.21},
      {kLineB3, 251, 5.67},
      {kLineB4, 245, 5.55},
      {kLineB5, 197, 4.46},
      {kLineB6, 194, 4.39}}},
    {kRefinedPlate,
     {{kLineA1, 1591, 36.05},
      {kLineA2, 1683, 38.15},
      {kLineA3, 1745, 39.55},
      {kLineA4, 1961, 44.45},
      {kLineA5, 2023, 45.85},
      {kLineA6, 2146, 48.65},
      {kLineA7, 2301, 52.15},
      {kLineA8, 2424, 54.95},
      {kLineB1, 751, 17},
      {kLineB2, 839, 19},
      {kLineB3, 1015, 23},
      {kLineB4, 1280, 29},
      {kLineB5, 1368, 31},
      {kLineB6, 1633, 37},
      {kLineB7, 1809, 41},
      {kLineB8, 1897, 43}}},
};

TEST(ReverbLines, DelaysAt44kAsEachNetworkIsTuned) {
    for (const Network& net : kNetworks) {
        SCOPED_TRACE(::testing::Message() << "algorithm " << net.algorithm);
        auto s = makeReverb(44100.0f, net.algorithm);
        std::vector<int32_t> expected(kReverbLineCount, 0);
        for (const LineLength& l : net.lines) expected[l.line] = l.samplesAt44k;
        EXPECT_EQ(std::vector<int32_t>(std::begin(s->delay), std::end(s->delay)), expected);
        EXPECT_EQ(s->inputOffset, net.algorithm == kRefinedPlate ? 1434 : 0);
        EXPECT_EQ(s->writeIndex, 0x7fff);
    }
}

TEST(ReverbLines, TheSameLengthsInTimeAtEveryRate) {
    // The rates where each mask changes, and the fastest rate that keeps a mask, where the lines
    // are longest for their ring.
    const struct {
        float rate;
        int32_t mask;
    } rates[] = {{44100.0f, 0x7fff}, {48000.0f, 0x7fff}, {49999.0f, 0x7fff},   {50000.0f, 0xffff},
                 {96000.0f, 0xffff}, {99999.0f, 0xffff}, {100000.0f, 0x1ffff}, {192000.0f, 0x1ffff}};
    for (const auto& r : rates) {
        // A length is a whole number of samples, within one and a half of a time given to 0.01 ms.
        const double tolerance = 1.5 + 0.005 * r.rate / 1000.0;
        for (const Network& net : kNetworks) {
            SCOPED_TRACE(::testing::Message() << "algorithm " << net.algorithm << " at " << r.rate);
            auto s = makeReverb(r.rate, net.algorithm);
            ASSERT_EQ(s->mask, r.mask);
            for (const LineLength& l : net.lines) {
                EXPECT_NEAR(s->delay[l.line], l.ms * r.rate / 1000.0, tolerance) << "line " << l.line;
                EXPECT_LT(s->delay[l.line], s->mask) << "line " << l.line;
            }
            if (net.algorithm == kRefinedPlate) {
                EXPECT_NEAR(s->inputOffset, 32.55 * r.rate / 1000.0, tolerance);
            }
            // Every sample of every line is ours: the last one included.
            for (float* line : s->lines) line[s->mask] = 1.0f;
        }
    }
}

TEST(ReverbLines, AFailedAllocationLeavesAStageThatDoesNothing) {
    for (unsigned n : {1u, 7u, 20u}) {
        ReverbState s;
        os::failNthAllocationForTesting(n);
        const bool complete = allocateReverb(s, 48000.0f);
        os::failNthAllocationForTesting(0);
        EXPECT_FALSE(complete) << n;
        EXPECT_FALSE(reverbAllocated(s));
        requestReverbSetup(s, kRefinedPlate);
        prepareReverbBlock(s, kBlock);
        EXPECT_FALSE(s.running);
        clearReverb(s);
        // No line is read: the network is silent, AmtRev fades between the input and nothing.
        DenormalOffset offset;
        const float o = offset.next();
        const ReverbOutput dry = runReverbSample(s, 0.5f, -0.25f, 0.0f, o);
        EXPECT_EQ(dry.left, 0.5f + o);
        EXPECT_EQ(dry.right, -0.25f + o);
        const ReverbOutput wet = runReverbSample(s, 0.5f, -0.25f, 1.0f, offset.next());
        EXPECT_EQ(wet.left, 0.0f);
        EXPECT_EQ(wet.right, 0.0f);
        // A later allocation that succeeds brings the network back.
        ASSERT_TRUE(allocateReverb(s, 48000.0f));
        settle(s);
        EXPECT_TRUE(s.running);
        EXPECT_EQ(s.algorithm, kRefinedPlate);
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
