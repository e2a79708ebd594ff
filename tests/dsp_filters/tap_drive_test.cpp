// The drive curve and where it sits in the tap chain: its values at the three ends of DriveT,
// before or after the filter as the selectors say, a transparent chain with filter and drive off,
// and a switched-off tap that is silent while its filter keeps running.
#include <gtest/gtest.h>

#include <limits>

#include "effect/dsp/tap_drive.h"
#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

TEST(TapDrive, CurveValuesAndBounds) {
    struct Case {
        float k, x, expected;
    } const cases[] = {
        {100.0f, 1.0f, 0.990099f}, {1.0f, 1.0f, 0.5f},  {0.1f, 1.0f, 0.0909091f}, {1.0f, -1.0f, -0.5f},
        {0.1f, 0.0f, 0.0f},        {1.0f, 3.0f, 0.75f}, {100.0f, 1e-6f, 1e-6f},  // slope 1 at 0
    };
    const auto d = [](float x, float k) { return drive(Scalar{x}, Scalar{k}).v; };
    for (const Case& c : cases) EXPECT_NEAR(d(c.x, c.k), c.expected, 1e-6f) << c.k << " " << c.x;
    // The magnitude never exceeds the knee, however loud the input.
    for (float k : {100.0f, 1.0f, 0.1f}) {
        for (float x : {1.0f, 10.0f, 1e6f, 1e30f, -1e30f}) EXPECT_LE(std::fabs(d(x, k)), k) << k << " " << x;
    }
}

// A bank whose tap 0 runs a resonant low-pass, with the drive placed as asked.
TapBank lowPassWithDrive(bool on, bool pre) {
    TapBank b;
    setFilter(b, 0, kKindLpf, 800.0f, 4.0f, 1.0f);
    setDrive(b, 0, on, pre, 0.3f);
    return b;
}

std::vector<float> noise(size_t n) {
    std::vector<float> x(n);
    uint32_t state = 12345;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = 2.0f * float(state >> 8) / float(1 << 24) - 1.0f;
    }
    return x;
}

TEST(TapDrive, BeforeTheFilterDrivesItsInputAfterItDrivesItsOutput) {
    const Tables t(48000.0f);
    const std::vector<float> x = noise(4000);
    std::vector<float> driven(x.size());
    for (size_t n = 0; n < x.size(); ++n) driven[n] = drive(Scalar{x[n]}, Scalar{0.3f}).v;

    TapBank pre = lowPassWithDrive(true, true), plain = lowPassWithDrive(false, false);
    const auto preOut = runMono(pre, t, x)[0];
    const auto filteredDriven = runMono(plain, t, driven)[0];
    EXPECT_EQ(preOut, filteredDriven);

    TapBank post = lowPassWithDrive(true, false), plainAgain = lowPassWithDrive(false, false);
    const auto postOut = runMono(post, t, x)[0];
    const auto filtered = runMono(plainAgain, t, x)[0];
    for (size_t n = 0; n < x.size(); ++n) ASSERT_EQ(postOut[n], drive(Scalar{filtered[n]}, Scalar{0.3f}).v) << n;
    EXPECT_NE(preOut, postOut);  // the order is heard
}

TEST(TapDrive, FilterAndDriveOffLeaveTheTapUntouched) {
    const Tables t(48000.0f);
    TapBank b;
    for (int j = 0; j < 8; ++j) {
        setFilter(b, j, kFilterKindCount - 1 - j % kFilterKindCount, 1000.0f, 2.0f, 4.0f);
        b.filter.filterWet[j] = 0.0f;
        b.filter.filterDry[j] = 1.0f;
        setDrive(b, j, false, j % 2, 0.1f);
    }
    const std::vector<float> x = noise(1000);
    const auto out = runMono(b, t, x);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(out[size_t(j)], x) << j;
}

TEST(TapDrive, AnOffTapIsSilentWhileItsFilterRuns) {
    const Tables t(48000.0f);
    TapBank on, off;
    for (TapBank* b : {&on, &off}) {
        setFilter(*b, 2, kKindBpf, 1500.0f, 3.0f, 2.0f);
        setDrive(*b, 2, true, false, 1.0f);
    }
    alignas(16) const float tapsOn[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    alignas(16) float tapsOff[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    tapsOff[2] = 0.0f;
    const std::vector<float> x = noise(500);
    for (float v : x) {
        alignas(16) float in[8];
        alignas(16) float oL[8];
        alignas(16) float oR[8];
        for (float& s : in) s = v;
        stepBank<Vec4>(on, t, Modulation{}, in, in, tapsOn, oL, oR);
        stepBank<Vec4>(off, t, Modulation{}, in, in, tapsOff, oL, oR);
        ASSERT_EQ(oL[2], 0.0f);
        ASSERT_EQ(oR[2], 0.0f);
    }
    // Its history moved exactly as if it were heard, so switching it on needs no warm-up.
    for (int k = 0; k < kFilterStateSlots; ++k) EXPECT_EQ(off.filter.filterState[k][2], on.filter.filterState[k][2]);
    EXPECT_NE(off.filter.filterState[kY1Left][2], 0.0f);
}

}  // namespace
}  // namespace tapestrine::dsp::testing
