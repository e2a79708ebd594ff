// The rules' hooks as VEK417 gives them: on the engine (EngineRuleHooks), whose owner runs them, and
// on a reader's copy with the changes that wait for the engine's owner folded onto it (FoldRuleHooks,
// effect/folded_view.h). Both tell the effect's editor what the rules tell it; they differ in where
// the rules re-dispatch, where the program's values go, whose answer of the host's tempo the rules
// read, and whether the engine's reverb, meters and reset hear of a change.
//
// Effect-internal (parameter_application_vek417.cpp, vek417_fold.cpp). Each object lives on its
// caller's stack for one change or one pass; nothing here allocates.
#pragma once

#include "effect/folded_view.h"
#include "effect/host_tempo.h"
#include "effect/parameter_application.h"
#include "effect/vek417.h"

namespace tapestrine::effect {

// An answer of the host's tempo as the rules read it: none asked (or a recursion refused) leaves the
// question to the next block start.
inline ParameterHooks::HostTempo rulesViewOf(const HostTempoAnswer& answer, float& bpm) noexcept {
    if (answer.asked != HostTempoAnswer::Asked::kYes) return ParameterHooks::HostTempo::kNotAsked;
    bpm = answer.bpm;
    return answer.reported ? ParameterHooks::HostTempo::kReported : ParameterHooks::HostTempo::kNone;
}

// What both share: the effect's editor and program application, and a pass's single program store.
class EffectRuleHooks : public ParameterHooks {
public:
    // `wholePass`: the hooks of a pass over the waiting changes, which stores the program once at
    // its end (storeOwedProgram).
    EffectRuleHooks(VEK417& effect, bool wholePass) noexcept : effect_(effect), wholePass_(wholePass) {}

    bool deferWorkingProgramStore() noexcept override {
        programStoreOwed_ = programStoreOwed_ || wholePass_;
        return wholePass_;
    }
    void storeOwedProgram(const dsp::EngineValues& state) noexcept {
        if (programStoreOwed_) storeWholeProgram(state);
        programStoreOwed_ = false;
    }

    bool applyingPreset() const override { return effect_.isApplyingPreset(); }
    bool editorExists() const override { return effect_.getEffectEditor() != nullptr; }

    void editorSetParameter(int32_t index, float value) override {
        // A tap on the pad is told by whoever makes it, as it is made (VEK417::tellTap): the editor
        // times the taps, and a rule may run more than once for one tap (a fold, then the owner).
        if (index == kTapPad) return;
        if (EffectEditor* editor = told()) editor->setParameter(index, value);
    }
    void editorRefreshLfoRate() override {
        if (EffectEditor* editor = told()) editor->refreshLfoRate();
    }
    void editorRefreshGraphBars() override {
        if (EffectEditor* editor = told()) editor->refreshGraphBars();
    }
    void editorShowTempoDigits(float tempoValue) override {
        if (EffectEditor* editor = told()) editor->showTempoDigits(tempoValue);
    }
    void editorInvalidateZoom() override {
        if (EffectEditor* editor = told()) editor->invalidateZoomReadout();
    }

    // Whether the rules' editor calls reach the editor (they do unless told otherwise).
    void tellEditor(bool tell) noexcept { tellEditor_ = tell; }

protected:
    VEK417& effect_;

    // Every working value into the program, once a pass has applied its changes.
    void storeWholeProgram(const dsp::EngineValues& state) noexcept { storeWorkingProgram(state, *this); }

private:
    EffectEditor* told() const { return tellEditor_ ? effect_.getEffectEditor() : nullptr; }

    const bool wholePass_;
    bool programStoreOwed_ = false;
    bool tellEditor_ = true;
};

// The engine's: only while the caller owns the engine's state, so the rules' own re-dispatch applies
// at once; the current program receives the values, the rules read the owner's answer of the host's
// tempo, and the reverb, the meters and the reset are the engine's.
class EngineRuleHooks final : public EffectRuleHooks {
public:
    explicit EngineRuleHooks(VEK417& effect, bool wholePass = false) noexcept : EffectRuleHooks(effect, wholePass) {}

    void setParameterInternal(int32_t index, float value) override { effect_.applyAsOwner(index, value); }
    void setParameter(int32_t index, float value) override { effect_.applyAsOwner(index, value); }
    void storeProgramValue(int32_t index, float value) override {
        effect_.CPresetSystemEffect::setParameter(index, value);
    }
    HostTempo hostTempo(float& bpm) override { return effect_.hostTempoForRules(bpm); }
    void setupReverb() override { effect_.setupReverb(); }
    void calcReverbCoefficients() override { effect_.calcReverbCoefficients(); }
    void powerSwitched(bool on) override { effect_.powerSwitched(on); }
    void metersStartAgain() override { effect_.getEngine().meterPeaks.clear(); }
    bool processingStarted() override {
        return effect_.getEngine().processingStarted.load(std::memory_order_relaxed) != 0;
    }
};

// A reader's fold: the rules re-dispatch on the copy's values, its own program receives the values,
// the rules read the answer handed to the fold (answerForRules) and whether processing had run as the
// fold began, and nothing reaches the engine's reverb, meters or reset (the block that applies the
// same changes does that). What a fold works out comes after any program load another thread is
// making: it is no program's own value.
class FoldRuleHooks final : public EffectRuleHooks {
public:
    FoldRuleHooks(VEK417& effect, FoldedView& view, bool processingStarted) noexcept
        : EffectRuleHooks(effect, true), view_(view), processingStarted_(processingStarted) {}

    bool applyingPreset() const override { return false; }
    // A reader's copy keeps no program: nothing to store, at the end of the fold or otherwise.
    bool deferWorkingProgramStore() noexcept override {
        return view_.keepsProgram() ? EffectRuleHooks::deferWorkingProgramStore() : true;
    }

    void setParameterInternal(int32_t index, float value) override {
        applyParameter(view_.values(), *this, index, value);
    }
    void setParameter(int32_t index, float value) override { applyParameter(view_.values(), *this, index, value); }
    void storeProgramValue(int32_t index, float value) override { view_.storeProgramValue(index, value); }
    HostTempo hostTempo(float& bpm) override { return rulesViewOf(answerForRules, bpm); }
    void setupReverb() override {}
    void calcReverbCoefficients() override {}
    void powerSwitched(bool) override {}
    void metersStartAgain() override {}
    bool processingStarted() override { return processingStarted_; }

    // The host's tempo for the change being applied: its maker's, or the one asked for the fold.
    HostTempoAnswer answerForRules;

private:
    FoldedView& view_;
    const bool processingStarted_;
};

}  // namespace tapestrine::effect
