// A failed allocation at any point of a rate change: status 1, not ready, and every later call
// (resume, suspend, reinitialisation, another rate, release) stays safe. Run it under ASan too.
#include <gtest/gtest.h>

#include "effect/dsp/engine_buffers.h"
#include "platform/os/aligned_memory.h"
#include "tests/dsp/engine_fixture.h"

namespace tapestrine::dsp {
namespace {

using testing::kDefaultSpeedEf;
using testing::makeEngine;
using testing::setRate;

constexpr unsigned kAllocationsPerRateChange = kDelayLineCount + kReverbLineCount;

// Switches the injection off even when an assertion leaves the test early.
struct InjectionGuard {
    explicit InjectionGuard(unsigned n) { os::failNthAllocationForTesting(n); }
    ~InjectionGuard() { os::failNthAllocationForTesting(0); }
};

// Everything a host and the audio thread's reinitialisation can do after the failure.
void exerciseAfterFailure(EngineState& e) {
    resumeEngine(e, kDefaultSpeedEf);
    EXPECT_EQ(e.effectStatus.load(), kStatusBuffersMissing);
    EXPECT_EQ(e.effectReady.load(), 0);
    suspendEngine(e);
    reinitialiseEngine(e);
    EXPECT_EQ(e.effectReady.load(), 0);
    resumeEngine(e, kDefaultSpeedEf);
    EXPECT_EQ(e.effectReady.load(), 0);
}

TEST(AllocationFailure, ARateChangeMakesExactlyOneAllocationPerLine) {
    auto engine = makeEngine();
    InjectionGuard guard(kAllocationsPerRateChange + 1);
    EXPECT_EQ(setRate(*engine, 44100.0f).result, RateChange::Ready);
}

TEST(AllocationFailure, EachAllocationOfAFirstRateChangeInTurn) {
    for (unsigned n = 1; n <= kAllocationsPerRateChange; ++n) {
        SCOPED_TRACE(::testing::Message() << "allocation " << n);
        auto engine = makeEngine();
        EngineState& e = *engine;
        RateChange result;
        int setups;
        {
            InjectionGuard guard(n);
            const auto outcome = setRate(e, 44100.0f);
            result = outcome.result;
            setups = outcome.reverbSetups;
        }
        EXPECT_EQ(result, RateChange::BuffersMissing);
        EXPECT_EQ(setups, 0);  // the reverb is set up only on complete lines
        EXPECT_EQ(e.effectStatus.load(), kStatusBuffersMissing);
        EXPECT_EQ(e.effectReady.load(), 0);
        EXPECT_FALSE(rateBuffersPresent(e));
        exerciseAfterFailure(e);

        // The next rate change recovers.
        ASSERT_EQ(setRate(e, 48000.0f).result, RateChange::Ready);
        resumeEngine(e, kDefaultSpeedEf);
        EXPECT_EQ(e.effectStatus.load(), kStatusRunning);
        EXPECT_EQ(e.effectReady.load(), 1);
        freeEngineBuffers(e);
    }
}

TEST(AllocationFailure, EachAllocationOfAChangeToALongerLineInTurn) {
    // Lines of the old and the new size must never be mixed up: the clears below write each line
    // to its end, which ASan checks.
    for (unsigned n = 1; n <= kAllocationsPerRateChange; ++n) {
        SCOPED_TRACE(::testing::Message() << "allocation " << n);
        auto engine = makeEngine();
        EngineState& e = *engine;
        testing::startAt(e, 44100.0f);
        {
            InjectionGuard guard(n);
            EXPECT_EQ(setRate(e, 100000.0f).result, RateChange::BuffersMissing);
        }
        exerciseAfterFailure(e);
        for (const DelayLineFrame* line : e.delayBuffers) {
            if (line != nullptr) {
                EXPECT_EQ(line[e.bufferLength].lane[3], 0.0f);
            }
        }
        for (const float* line : e.reverb.lines) {
            if (line != nullptr) {
                EXPECT_EQ(line[e.reverb.mask], 0.0f);
            }
        }
        freeEngineBuffers(e);
        EXPECT_EQ(e.effectStatus.load(), kStatusBuffersMissing);
    }
}

}  // namespace
}  // namespace tapestrine::dsp
