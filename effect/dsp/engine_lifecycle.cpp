// See engine_lifecycle.h.
#include "effect/dsp/engine_lifecycle.h"

#include <cmath>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/reverb_setup.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_filter_state.h"
#include "effect/dsp/tempo_lfo.h"
#include "parameters/parameter_index.h"

namespace tapestrine::dsp {
namespace {

// Every glide starts as it does in a new instance that a program was loaded into, whatever it
// had reached before, so a resumed instance sounds as one restored from its save: the input, wet,
// dry and reverb levels and each tap's gain and balance at their targets (heard as set from the
// first sample, the first resume of a new instance, whose level glides would otherwise rise from
// 0, like any later one); each tap's filter gain from 0 dB, where a program's filter types are set
// up before its gains; the cutoffs from their start value. Targets are the rules' copies, the
// latest values.
void startGlides(EngineState& state) noexcept {
    LevelState& levels = state;
    levels.levelVectorSmoothed = state.levelVector;
    TapBankState& taps = state;
    taps.tapGainSmoothed = state.tapGain;
    taps.tapBalanceASmoothed = state.tapBalanceA;
    taps.tapBalanceBSmoothed = state.tapBalanceB;
    TapFilterState& filters = state;
    constexpr float kUnityGain = 1.0f;  // 0 dB
    filters.filterGainSmoothed.fill(kUnityGain);
    filters.filterGainRootSmoothed.fill(std::sqrt(2.0f * kUnityGain));  // its root, sqrt(2 g)
    TapCutoffState& cutoffs = state;
    cutoffs.tapCutoffTarget.fill(kStartCutoffHz);
    cutoffs.tapCutoffSmoothed.fill(kStartCutoffHz);
    cutoffs.fbCutoffTarget = kStartCutoffHz;
    cutoffs.fbCutoffSmoothed = kStartCutoffHz;
}

// Every value that follows from the rate: the bar arithmetic and the taps' delays for it (as in
// retimeTapsForResume), the LFO's phase step, the envelope follower's and the glides' coefficients,
// and the tap fades' speed.
void deriveRateValues(EngineState& state, float rate, float speedEf) noexcept {
    computeBarArithmetic(state, rate);
    retimeTapsForResume(state, rate);
    state.lfoPhaseStep = lfoPhaseStepFor(state.lfoRateHz, rate);
    computeEnvelopeCoefficients(state, rate, envelopeTimeForSpeed(speedEf));
    computeSmoothing(state, rate);
    resetTapFades(state, rate);
}

}  // namespace

bool beginRateChange(EngineState& state, float rate) noexcept {
    state.effectReady = 0;
    state.sampleRateValid = 0;
    state.sampleRate = rate;
    if (!isSupportedRate(rate)) {
        state.effectStatus = kStatusRateOutOfRange;
        return false;
    }
    state.sampleRateValid = 1;
    state.activeRate = rate;
    const int32_t length = bufferLengthForRate(rate);
    const bool newLength = length != state.bufferLength;
    state.bufferLength = length;
    state.shownRate = rate;
    if (newLength) rescaleTapDelaysToLine(state);
    // A host may process after a rate change without resuming: what follows from the rate is derived
    // now, as a resume derives it, so the first block plays the same either way, and nothing points
    // past the new line.
    state.writePosition = 0;
    deriveRateValues(state, rate, state.working[kSpeedMod]);
    resetReadPositions(state);
    return true;
}

void haltProcessing(EngineState& state) noexcept {
    state.effectReady = 0;
}

void resumeEngine(EngineState& state, float speedEf) noexcept {
    haltProcessing(state);
    const bool rateValid = isSupportedRate(state.sampleRate);
    state.sampleRateValid = rateValid ? 1 : 0;
    const uint8_t status = rateValid ? kStatusRunning : kStatusRateOutOfRange;
    state.effectStatus = status;

    state.writePosition = 0;
    deriveRateValues(state, state.activeRate, speedEf);
    resetReadPositions(state);
    state.midiLearnFlag = 0.0f;
    state.learnedCc = 128;
    startGlides(state);

    if (rateBuffersPresent(state)) {
        state.effectReady = 1;
    } else {
        state.effectStatus = kStatusBuffersMissing;
    }
}

void suspendEngine(EngineState& state) noexcept {
    state.effectReady = 0;
    state.effectStatus = kStatusSuspended;
    state.writePosition = 0;
    resetDspState(state);
    clearDelayLines(state);
    clearReverb(state.reverb);
}

void reinitialiseEngine(EngineState& state) noexcept {
    const bool wasReady = state.effectReady.load() != 0;
    state.effectReady = 0;
    resetDspState(state);
    requestReverbRestart(state.reverb);
    if (wasReady && rateBuffersPresent(state)) state.effectReady = 1;
}

void freeEngineBuffers(EngineState& state) noexcept {
    state.effectReady = 0;
    state.effectStatus = kStatusBuffersMissing;
    freeRateBuffers(state);
}

}  // namespace tapestrine::dsp
