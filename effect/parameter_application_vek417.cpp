// VEK417's parameter operations: setParameter, setParameterInternal, getParameter,
// getParameterInternal, mirrorParameters, restartTapFade and the audio thread's own changes, over
// the engine-level rules of parameter_application.h and the read-backs of private_indices.h.
//
// Callers: the host (any thread it sets or reads parameters from), the editor (GUI thread), the
// preset system's program application, and the audio thread (learned MIDI controllers, the block
// start) through changeFromAudioThread. setParameter never waits: while blocks run it hands the
// change to the next block start; otherwise it tries the engine gate (and with it the rules token)
// once and runs the rules, or, refused, leaves the change to the gate's holder. The audio thread
// takes no lock. No allocation; the hooks object lives on the caller's stack.
#include <cmath>

#include "effect/dsp/engine_hold.h"
#include "effect/dsp/rule_turn.h"
#include "effect/host_tempo.h"
#include "effect/parameter_application.h"
#include "parameters/parameter_table.h"
#include "effect/private_indices.h"
#include "effect/vek417.h"

namespace {

// The rules' view of the effect object, its editor, the current program and the host.
class EffectParameterHooks final : public tapestrine::effect::ParameterHooks {
public:
    explicit EffectParameterHooks(VEK417& effect) : effect(effect) {}

    bool applyingPreset() const override { return effect.isApplyingPreset(); }
    bool editorExists() const override { return effect.getEffectEditor() != nullptr; }

    void setParameterInternal(int32_t index, float value) override { effect.setParameterInternal(index, value); }
    void setParameter(int32_t index, float value) override { effect.setParameter(index, value); }

    void editorSetParameter(int32_t index, float value) override {
        if (EffectEditor* editor = effect.getEffectEditor()) editor->setParameter(index, value);
    }
    void editorRefreshLfoRate() override {
        if (EffectEditor* editor = effect.getEffectEditor()) editor->refreshLfoRate();
    }
    void editorRefreshGraphBars() override {
        if (EffectEditor* editor = effect.getEffectEditor()) editor->refreshGraphBars();
    }
    void editorShowTempoDigits(float tempoValue) override {
        if (EffectEditor* editor = effect.getEffectEditor()) editor->showTempoDigits(tempoValue);
    }
    void editorInvalidateZoom() override {
        if (EffectEditor* editor = effect.getEffectEditor()) editor->invalidateZoomReadout();
    }

    void storeProgramValue(int32_t index, float value) override {
        effect.CPresetSystemEffect::setParameter(index, value);
    }

    bool hostTempo(float& bpm) override { return hostTempoFrom(effect.getTimeInfo(kVstTempoValid), bpm); }

    void setupReverb() override { effect.setupReverb(); }
    void calcReverbCoefficients() override { effect.calcReverbCoefficients(); }

private:
    VEK417& effect;
};

}  // namespace

void VEK417::setParameter(VstInt32 index, float value) {
    // The rules' own re-dispatch, a program load inside its hold, the audio thread's turn.
    if (gate.ownedByThisThread()) {
        setParameterInternal(index, value);
        return;
    }
    if (index < 0 || index > tapestrine::effect::kLastEffectIndex || !std::isfinite(value)) return;
    if (!tapestrine::dsp::blocksRunning(engine) && gate.tryLock()) {
        applyPendingChanges();  // older values first
        setParameterInternal(index, value);
        gate.unlock();
        return;
    }
    handOverChange(index, value);
}

void VEK417::handOverChange(VstInt32 index, float value) noexcept {
    // The host reads its value back at once. A block ending meanwhile may bring it back to the
    // working value; the next block applies the change and brings it up to date again. The program
    // receives it from the rules then: a program load on another thread may be choosing the
    // current program right now.
    if (index < kNumParams) engine.hostValues[index] = clampToParameterRange(index, value);
    pendingChanges.leave(index, value);
    tapestrine::dsp::markRulesChanged(engine);
}

void VEK417::setParameterInternal(VstInt32 index, float value) {
    // One change at a time from the host and GUI threads, never during a rate change or a program
    // load on another thread; a block's own changes on the audio thread pass at once.
    const tapestrine::effect::GateLock lock(gate);
    EffectParameterHooks hooks(*this);
    tapestrine::effect::applyParameter(engine, hooks, index, value);
}

float VEK417::getParameter(VstInt32 index) {
    return tapestrine::effect::hostParameterValue(engine, index);
}

float VEK417::getParameterInternal(VstInt32 index) {
    return tapestrine::effect::internalValue(engine, index);
}

void VEK417::mirrorParameters() {
    tapestrine::effect::mirrorParameters(engine);
}

void VEK417::restartTapFade(VstInt32 index) {
    const tapestrine::effect::GateLock lock(gate);
    tapestrine::effect::restartTapFade(engine, index);
}

void VEK417::changeFromAudioThread(VstInt32 index, float value) noexcept {
    if (tapestrine::dsp::takeAudioTurn(engine)) {
        applyPendingChanges();  // older values first
        setParameter(index, value);
    } else {
        pendingChanges.leave(index, value);
        tapestrine::dsp::markRulesChanged(engine);  // the next block start tries the token
    }
}

void VEK417::applyPendingChanges() noexcept {
    pendingChanges.take([this](int32_t index, float value) { setParameter(index, value); });
}
