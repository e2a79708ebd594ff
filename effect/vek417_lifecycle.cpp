// VEK417: sample rate, block size, buffers, resume and suspend, and a host that stopped calling
// process without suspending. Thin wrappers over the engine's lifecycle (effect/dsp/engine_lifecycle.h),
// which holds the flag and status transitions, and the reverb's set-up through its stage
// (effect/dsp/reverb_setup.h).
//
// setSampleRate, setBlockSize, resume, suspend, freeBuffers and clearReverb run on the host thread;
// a rate change, a resume and a suspend apply the changes made before them first, as a program load
// does, so that they come before it (once resumed, changes wait for a block, and a resume derives
// its glides and delays from what is set);
// applyChangesMadeBefore on the host's and the GUI thread, waiting as a save waits; reinitDsp
// (and the resetDspState inside it) on the audio thread, inside a bypassed block. Only
// setSampleRate allocates. Each host-thread operation but setBlockSize holds the engine through the
// gate: no block runs while it changes lines or the values blocks read, and it waits for a block in
// progress to end. When a block does not end within the wait, the operation leaves alone what that block may
// be using: a rate change prepares the new lines and a resume leaves a request, and the next block
// start completes them (effect/dsp/prepared_lines.h); the replaced lines are freed by the next
// rate change, resume, suspend or release.
// setupReverb and calcReverbCoefficients run with the reverb rules, on whichever thread owns the
// engine then, and in setSampleRate: they only leave requests, which the next processed block
// takes over, so they never wait and never touch the lines.
#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_hold.h"
#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_reset.h"
#include "effect/dsp/prepared_lines.h"
#include "effect/dsp/reverb_coefficients.h"
#include "effect/dsp/reverb_setup.h"
#include "effect/vek417.h"

using tapestrine::effect::GateHold;
using tapestrine::effect::HostTempoAnswer;

void VEK417::setSampleRate(float newSampleRate) {
    AudioEffect::setSampleRate(newSampleRate);
    updateStallLimit();
    const HostTempoAnswer asked = askHostTempoForWaitingChanges();
    const GateHold hold(gate);
    if (hold.quiet()) applyChangesBeforeHold(asked);
    tapestrine::dsp::releaseRetiredLines(engine);
    if (!hold.quiet()) {
        // The running block keeps its lines; the next block start takes the new ones over.
        if (!tapestrine::dsp::prepareRateChange(engine, newSampleRate)) tapestrine::dsp::haltProcessing(engine);
        return;
    }
    tapestrine::dsp::dropPreparedLines(engine);
    tapestrine::dsp::changeSampleRate(engine, newSampleRate, [this] { setupReverb(); });
    settleAfterLifecycle();
}

void VEK417::setBlockSize(VstInt32 newBlockSize) {
    AudioEffect::setBlockSize(newBlockSize);
    updateStallLimit();
}

void VEK417::updateStallLimit() noexcept {
    tapestrine::dsp::setStallLimit(engine, tapestrine::dsp::blockStallLimitMs(blockSize, sampleRate));
}

void VEK417::applyChangesMadeBefore() {
    gate.lockAfterEveryWaitingChange();
    gate.unlock();
}

void VEK417::resume() {
    tapestrine::dsp::haltProcessing(engine);
    AudioEffectX::resume();  // asks the host for MIDI when it can send it
    const HostTempoAnswer asked = askHostTempoForWaitingChanges();
    const GateHold hold(gate);
    if (hold.quiet()) applyChangesBeforeHold(asked);
    tapestrine::dsp::markBlocksStopped(engine);
    // Blocks may come from here on: changes of other threads wait for them (this hold's release
    // applies what waits now).
    suspended.store(0, std::memory_order_release);
    if (!hold.quiet()) {
        // The next block start resumes, after any rate change that waits for it.
        engine.resumeWaiting.store(1, std::memory_order_release);
        return;
    }
    // A rate change that waited for a block, finished here; then this resume.
    engine.resumeWaiting.store(0, std::memory_order_relaxed);
    tapestrine::dsp::completeWaitingLifecycle(engine, engine.working[kSpeedMod]);
    tapestrine::dsp::releaseRetiredLines(engine);
    tapestrine::dsp::resumeEngine(engine, engine.working[kSpeedMod]);
    requestReset(false);
    settleAfterLifecycle();
}

void VEK417::settleAfterLifecycle() noexcept {
    // The delays re-timed for the rate or the tempo read back and are stored at once, as the next
    // block start would fit them. Not while the effect is built: its bank's programs are not yet
    // the current one's to store into.
    if (constructed) settleAsABlockStartWould();
}

void VEK417::suspend() {
    const HostTempoAnswer asked = askHostTempoForWaitingChanges();
    const GateHold hold(gate);
    if (hold.quiet()) applyChangesBeforeHold(asked);
    tapestrine::dsp::haltProcessing(engine);
    tapestrine::dsp::markBlocksStopped(engine);
    engine.effectStatus = tapestrine::dsp::kStatusSuspended;
    // No block comes until the next resume: changes are applied to the engine as they come.
    suspended.store(1, std::memory_order_release);
    engine.resumeWaiting.store(0, std::memory_order_relaxed);  // a resume still waiting is undone
    if (!hold.quiet()) return;
    tapestrine::dsp::completeWaitingLifecycle(engine, engine.working[kSpeedMod]);
    tapestrine::dsp::releaseRetiredLines(engine);
    tapestrine::dsp::suspendEngine(engine);
}

void VEK417::freeBuffers() {
    const GateHold hold(gate);
    if (!hold.quiet()) return;
    tapestrine::dsp::dropPreparedLines(engine);
    tapestrine::dsp::releaseRetiredLines(engine);
    tapestrine::dsp::freeEngineBuffers(engine);
}

void VEK417::resetDspState() {
    tapestrine::dsp::resetDspState(engine);
}

void VEK417::reinitDsp() {
    tapestrine::dsp::reinitialiseEngine(engine);
}

void VEK417::lockProgramsForLoad() {
    if (gate.heldByThisThread()) {
        gate.lock();
        return;
    }
    // Nothing of ours is held yet: the host is asked once, for the pass the gate makes before it
    // is taken (no block takes the changes) or for the hold's (blocks do).
    const tapestrine::effect::HostTempoAnswer asked = askHostTempoForWaitingChanges();
    gate.lockAfterWaitingChanges(&asked);
    loadTempo = asked;
}

void VEK417::holdProcessing() {
    // Changes made before the load belong before it (a host that sets, then loads, gets the load),
    // and end as they would with a block after them: their rules get the host's tempo as the load
    // asked it. Those made during the load wait for the hold's release and come after the whole
    // program, whose own rules get no answer (a program's values stay as stored until its first
    // block).
    if (gate.hold()) applyChangesBeforeHold(loadTempo);
    loadTempo = {};
}

void VEK417::applyChangesBeforeHold(const HostTempoAnswer& asked) noexcept {
    takeHostTempoAnswer(asked);
    applyPendingChanges();
    forgetHostTempoAnswer();
}

void VEK417::releaseProcessing() {
    gate.release();
}

// ---- Reverb set-up ----
// The working TypeRev and VarRev choose the network; a set-up restarts it from silence, a new
// DampRev keeps its tail.

void VEK417::setupReverb() {
    using namespace tapestrine::dsp;
    requestReverbSetup(engine.reverb, reverbAlgorithmFor(engine.working[kTypeRev], engine.working[kVARiationRev]));
    calcReverbCoefficients();
}

void VEK417::calcReverbCoefficients() {
    tapestrine::dsp::requestReverbDamping(engine.reverb, engine.working[kDampRev]);
}

void VEK417::clearReverb() {
    const GateHold hold(gate);
    if (hold.quiet()) tapestrine::dsp::clearReverb(engine.reverb);
}
