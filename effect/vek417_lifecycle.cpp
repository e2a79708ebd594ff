// VEK417: sample rate, buffers, resume and suspend. Thin wrappers over the engine's lifecycle
// (effect/dsp/engine_lifecycle.h), which holds the flag and status transitions.
//
// setSampleRate, resume, suspend and freeBuffers run on the host thread; reinitDsp (and the
// resetDspState inside it) on the audio thread, inside a bypassed block. Only setSampleRate
// allocates. Each host-thread operation holds the engine through the gate: no block runs while it
// changes lines or the values blocks read, and it waits for a block in progress to end. When a
// block does not end within the wait, the operation leaves the lines alone and the effect not ready
// (blocks bypass) rather than free or clear memory that block may be using. setupReverb and
// calcReverbCoefficients run on the thread that sets a reverb parameter, and in setSampleRate.
#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_reset.h"
#include "effect/dsp/reverb_coefficients.h"
#include "effect/vek417.h"

using tapestrine::effect::GateHold;
using tapestrine::effect::GateLock;

void VEK417::setSampleRate(float newSampleRate) {
    AudioEffect::setSampleRate(newSampleRate);
    const GateHold hold(gate);
    if (!hold.quiet()) {
        tapestrine::dsp::haltProcessing(engine);
        return;
    }
    tapestrine::dsp::changeSampleRate(engine, newSampleRate, [this] { setupReverb(); });
}

void VEK417::resume() {
    tapestrine::dsp::haltProcessing(engine);
    AudioEffectX::resume();  // asks the host for MIDI when it can send it
    const GateHold hold(gate);
    if (!hold.quiet()) return;
    tapestrine::dsp::resumeEngine(engine, engine.working[kSpeedMod]);
    requestReset(false);
}

void VEK417::suspend() {
    const GateHold hold(gate);
    tapestrine::dsp::haltProcessing(engine);
    engine.effectStatus = tapestrine::dsp::kStatusSuspended;
    if (!hold.quiet()) return;
    tapestrine::dsp::suspendEngine(engine);
    clearReverb();
}

void VEK417::freeBuffers() {
    const GateHold hold(gate);
    if (hold.quiet()) tapestrine::dsp::freeEngineBuffers(engine);
}

void VEK417::resetDspState() {
    tapestrine::dsp::resetDspState(engine);
}

void VEK417::reinitDsp() {
    tapestrine::dsp::reinitialiseEngine(engine, [this] { clearReverb(); });
}

void VEK417::holdProcessing() {
    gate.hold();
}

void VEK417::releaseProcessing() {
    gate.release();
}

// ---- Reverb set-up ----
// Setting up the reverb picks the network and its coefficients and silences the lines; the
// reverb counts as ready only while all twenty lines exist (the parameter rules call setupReverb
// before any rate has been set).

void VEK417::setupReverb() {
    // Never while another thread replaces the lines or changes their size.
    const GateLock lock(gate);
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
