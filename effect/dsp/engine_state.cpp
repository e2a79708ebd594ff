// Start values of the engine state. See engine_state.h.
#include "effect/dsp/engine_state.h"

#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lookup_tables.h"

namespace tapestrine::dsp {
namespace {

// Working values that do not start at 0: {first index, count, value}.
struct WorkingStart {
    int first;
    int count;
    float value;
};
constexpr WorkingStart kWorkingStarts[] = {
    {0, 1, 1.0f},             // POWER
    {1, 3, 0.5f},             // Input, Output, Mix
    {5, 1, 0.28125f},         // Tempo (120 BPM)
    {6, 1, 0.5625f},          // Note (1/16)
    {7, 1, 18.0f},            // ZoomDel, held unscaled
    {12, 1, 0.5f},            // PhaseMod
    {14, 1, 0.31622776f},     // SpeedEF
    {48, kTapCount, 0.5f},    // GainT
    {56, kTapCount, 0.125f},  // WidthT
    {64, kTapCount, 0.5f},    // PanTap
    {96, kTapCount, 0.5f},    // GainFT
    {104, kTapCount, 0.5f},   // SourceF
    {112, kTapCount, 0.5f},   // DepthFT
    {209, 1, 0.5f},           // SourceFB
    {210, 1, 0.5f},           // DepthFB
};

// The envelope follower's time before the first parameters arrive.
constexpr float kStartEnvelopeTime = 0.1f;

}  // namespace

EngineState::EngineState() noexcept {
    for (const WorkingStart& s : kWorkingStarts)
        for (int k = 0; k < s.count; ++k) working[s.first + k] = s.value;

    for (int i = 0; i < kTapCount; ++i) filterType[i] = kStaleFilterType;

    tapFadeGains.fill(1.0f);
    preDriveDry.fill(1.0f);
    postDriveDry.fill(1.0f);
    tapReverbDry.fill(1.0f);
    tapCutoffTarget.fill(0.5f);
    tapCutoffSmoothed.fill(0.5f);
    modAmountA.fill(1.0f);
    filterDry.fill(1.0f);
    fbCutoffSmoothed.fill(0.5f);
    fbCutoffTarget.fill(0.5f);

    // Routing pointers start at targets that live as long as this state.
    for (int j = 0; j < kTapCount; ++j) {
        tapOwnFeedbackLeft[j] = &zeroSource;
        tapOwnFeedbackRight[j] = &zeroSource;
        tapSendLeft[j] = &preFeedbackTapsLeft[j];
        tapSendRight[j] = &preFeedbackTapsRight[j];
        tapLfoSource[j] = &lfoOutputA;
    }
    masterFeedbackInputLeft = &sendSum[0];
    masterFeedbackInputRight = &sendSum[1];
    followerInputLeft = &inputFrameLeft[0];
    followerInputRight = &inputFrameRight[0];

    buildLookupTables(*this);
    for (int i = 0; i < kFilterTableEntries; ++i) {
        svfCoefficientTable[i] = 0.0f;
        biquadTanTable[i] = 0.0f;
    }

    computeSmoothing(*this, activeRate);
    computeEnvelopeCoefficients(*this, activeRate, kStartEnvelopeTime);
    tapFadeStep.fill(2.0f / activeRate);
}

EngineState::~EngineState() {
    freeRateBuffers(*this);
}

}  // namespace tapestrine::dsp
