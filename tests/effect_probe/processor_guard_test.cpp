// The guard the probe's instructions run in: a faulting instruction is caught and execution goes on,
// the handler is gone afterwards, and the trials leave the floating-point state as they found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>

#include "platform/os/cpu_features.h"
#include "platform/os/fpu.h"

namespace tapestrine::os {
namespace {

TEST(ProcessorGuard, CatchesAFaultingInstructionAndRemovesItsHandler) {
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGILL, nullptr, &before), 0);
    for (int round = 0; round < 3; ++round) EXPECT_TRUE(runFaultingTrialForTesting()) << round;
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGILL, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the previous SIGILL action is back";
}

TEST(ProcessorGuard, TrialsRunWithoutFaultAndLeaveTheFloatingPointStateAlone) {
    const uint32_t mxcsr = readMxcsr();
    volatile double x87 = 1.0 / 3.0;  // long double maths after the MMX trial needs an empty x87 stack
    for (SimdTrial trial : {SimdTrial::Mmx, SimdTrial::Sse, SimdTrial::Sse2}) EXPECT_TRUE(runSimdTrial(trial));
    EXPECT_EQ(readMxcsr(), mxcsr);
    const long double third = static_cast<long double>(x87) * 3.0L;
    EXPECT_NEAR(static_cast<double>(third), 1.0, 1e-15);
    EXPECT_FALSE(std::isnan(static_cast<double>(third)));
    CpuidRegisters leaf0;
    ASSERT_TRUE(runCpuid(0, leaf0));
    EXPECT_GE(leaf0.eax, 1u) << "highest standard leaf";
}

}  // namespace
}  // namespace tapestrine::os
