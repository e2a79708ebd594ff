// See engine_lifecycle.h.
#include "effect/dsp/engine_lifecycle.h"

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/reverb_setup.h"
#include "effect/dsp/tempo_lfo.h"

namespace tapestrine::dsp {
namespace {

// The glides of what is heard start at their targets: the input, wet, dry and reverb levels and
// each tap's gain and balance. A resumed instance then sounds as set from its first sample, the
// first resume of a new instance (whose glides would otherwise rise from 0) like any later one.
// Targets are the rules' copies, the latest values.
void settleLevelGlides(EngineState& state) noexcept {
    LevelState& levels = state;
    levels.levelVectorSmoothed = state.levelVector;
    TapBankState& taps = state;
    taps.tapGainSmoothed = state.tapGain;
    taps.tapBalanceASmoothed = state.tapBalanceA;
    taps.tapBalanceBSmoothed = state.tapBalanceB;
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
    if (newLength) rescaleTapDelaysToLine(state);
    // A host may process after a rate change without resuming: nothing may point past the new line.
    state.writePosition = 0;
    if (state.barSpanSamples > state.bufferLength) state.barSpanSamples = state.bufferLength;
    clampTapDelays(state);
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

    const float rate = state.activeRate;
    state.writePosition = 0;
    computeBarArithmetic(state, rate);
    retimeTapsForResume(state, rate);
    resetReadPositions(state);
    state.lfoPhaseStep = lfoPhaseStepFor(state.lfoRateHz, rate);
    computeEnvelopeCoefficients(state, rate, envelopeTimeForSpeed(speedEf));
    computeSmoothing(state, rate);
    state.midiLearnFlag = 0.0f;
    state.learnedCc = 128;
    resetTapFades(state, rate);
    settleLevelGlides(state);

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
