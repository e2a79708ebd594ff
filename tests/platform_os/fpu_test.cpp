// The MXCSR scope must give flush-to-zero behaviour inside and hand the host back its exact mode.
#include "platform/os/fpu.h"

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

constexpr uint32_t kFtzDaz = kMxcsrFlushToZero | kMxcsrDenormalsAreZero;

float halve(float value) {
    volatile float v = value;  // keep the compiler from folding the product at build time
    return v * 0.5f;
}

class MxcsrTest : public ::testing::Test {
protected:
    void SetUp() override { original = readMxcsr(); }
    void TearDown() override { writeMxcsr(original); }
    uint32_t original = 0;
};

TEST_F(MxcsrTest, ScopeFlushesDenormalsInsideAndRestoresTheRegisterAfter) {
    writeMxcsr(original & ~kFtzDaz);
    const float denormal = 1e-39f;
    EXPECT_NE(halve(denormal), 0.0f);
    const uint32_t before = readMxcsr();  // now with the sticky denormal flag the line above raised
    {
        ScopedMxcsrBits scope(kFtzDaz);
        EXPECT_EQ(readMxcsr() & kFtzDaz, kFtzDaz);
        EXPECT_EQ(halve(denormal), 0.0f);
        EXPECT_EQ(halve(1e-30f), 5e-31f) << "normal numbers are untouched";
    }
    EXPECT_EQ(readMxcsr(), before);
    EXPECT_NE(halve(denormal), 0.0f);
}

TEST_F(MxcsrTest, NestedScopesRestoreEachLevelAndKeepBitsTheHostHadSet) {
    const uint32_t hostMode = (original & ~kFtzDaz) | kMxcsrDenormalsAreZero;
    writeMxcsr(hostMode);
    {
        ScopedMxcsrBits outer(kMxcsrFlushToZero);
        {
            ScopedMxcsrBits inner(kMxcsrDenormalsAreZero | kMxcsrPrecisionMask);
            EXPECT_EQ(readMxcsr(), hostMode | kMxcsrFlushToZero | kMxcsrPrecisionMask);
        }
        EXPECT_EQ(readMxcsr(), hostMode | kMxcsrFlushToZero);
    }
    EXPECT_EQ(readMxcsr(), hostMode) << "a bit the host set must stay set";
}

}  // namespace
