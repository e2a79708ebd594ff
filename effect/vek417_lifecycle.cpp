// VEK417: sample rate, buffers, resume and suspend. Thin wrappers over the engine's lifecycle
// (effect/dsp/engine_lifecycle.h), which holds the flag and status transitions.
//
// setSampleRate, resume, suspend and freeBuffers run on the host thread; reinitDsp (and the
// resetDspState inside it) on the audio thread, inside a bypassed block. Only setSampleRate
// allocates. setupReverb and calcReverbCoefficients run on the thread that sets a reverb
// parameter, and in setSampleRate.
#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_reset.h"
#include "effect/dsp/reverb_coefficients.h"
#include "effect/vek417.h"

void VEK417::setSampleRate(float newSampleRate) {
    AudioEffect::setSampleRate(newSampleRate);
    tapestrine::dsp::changeSampleRate(engine, newSampleRate, [this] { setupReverb(); });
}

void VEK417::resume() {
    tapestrine::dsp::haltProcessing(engine);
    AudioEffectX::resume();  // asks the host for MIDI when it can send it
    tapestrine::dsp::resumeEngine(engine, engine.working[kSpeedMod]);
    requestReset(false);
}

void VEK417::suspend() {
    tapestrine::dsp::suspendEngine(engine);
    clearReverb();
}

void VEK417::freeBuffers() {
    tapestrine::dsp::freeEngineBuffers(engine);
}

void VEK417::resetDspState() {
    tapestrine::dsp::resetDspState(engine);
}

void VEK417::reinitDsp() {
    tapestrine::dsp::reinitialiseEngine(engine, [this] { clearReverb(); });
}

// ---- Reverb set-up ----
// Setting up the reverb picks the network and its coefficients and silences the lines; the
// reverb counts as ready only while all twenty lines exist (the parameter rules call setupReverb
// before any rate has been set).

void VEK417::setupReverb() {
    engine.reverbReady = 0;
    calcReverbCoefficients();
    clearReverb();
    if (tapestrine::dsp::reverbLinesPresent(engine)) engine.reverbReady = 1;
}

void VEK417::calcReverbCoefficients() {
    engine.reverbAlgorithm = tapestrine::dsp::reverbAlgorithmFor(engine.reverbType, engine.reverbVariation);
    tapestrine::dsp::computeReverbCoefficients(engine.reverbCoefficients, engine.reverbAlgorithm,
                                               engine.working[kDampRev], engine.activeRate);
}

void VEK417::clearReverb() {
    tapestrine::dsp::clearReverbLines(engine);
}
