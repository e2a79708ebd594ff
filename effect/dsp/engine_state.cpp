// Start values of the engine state. See engine_state.h.
#include "effect/dsp/engine_state.h"

#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_hold.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lookup_tables.h"
#include "effect/dsp/prepared_lines.h"
#include "effect/dsp/tempo_lfo.h"

namespace tapestrine::dsp {
namespace {

// Working values that do not start at 0 (they are not the defaults: a program sets those):
// {first index, count, value}.
struct WorkingStart {
    int first;
    int count;
    float value;
};
constexpr WorkingStart kWorkingStarts[] = {
    {kOnOff, 1, 1.0f},
    {kInputGain, 3, 0.5f},         // Input, Output, Mix
    {kCurrentTempo, 1, 0.28125f},  // 120 BPM
    {kCurrentNote, 1, 0.5625f},    // 1/16
    {kZoomDelay, 1, 18.0f},        // held unscaled
    {kPhaseMod, 1, 0.5f},
    {kSpeedMod, 1, 0.31622776f},
    {kGainTap0, kTapCount, 0.5f},
    {kWidthTap0, kTapCount, 0.125f},
    {kPanTap0, kTapCount, 0.5f},
    {kGainFilter0, kTapCount, 0.5f},
    {kSourceFilter0, kTapCount, 0.5f},
    {kDepthFilter0, kTapCount, 0.5f},
    {kSourceFilterFB, 1, 0.5f},
    {kDepthFilterFB, 1, 0.5f},
};
// The envelope follower's time before the first parameters arrive.
constexpr float kStartEnvelopeTime = 0.1f;

}  // namespace

EngineState::EngineState() noexcept {
    for (const WorkingStart& s : kWorkingStarts)
        for (int k = 0; k < s.count; ++k) working[s.first + k] = s.value;

    // The envelope follower starts on the input.
    followerInputLeft = &inputFrameLeft[0];
    followerInputRight = &inputFrameRight[0];

    buildLookupTables(*this);
    for (int i = 0; i < kFilterTableEntries; ++i) {
        svfCoefficientTable[i] = 0.0f;
        biquadTanTable[i] = 0.0f;
    }

    stallLimitMs.store(blockStallLimitMs(0, 0.0f), std::memory_order_relaxed);
    computeSmoothing(*this, activeRate);
    lfoPhaseStep = lfoPhaseStepFor(lfoRateHz, activeRate);
    computeEnvelopeCoefficients(*this, activeRate, kStartEnvelopeTime);
}

EngineState::~EngineState() {
    dropPreparedLines(*this);
    releaseRetiredLines(*this);
    freeRateBuffers(*this);
}

}  // namespace tapestrine::dsp
