// VEK417: the preview of changes made while no block takes them (effect/change_preview.h). Once the
// host has resumed the effect, the engine is the blocks': a change made before the first block, or
// while the host has stopped calling process, waits for the next block start, and what it does is
// worked out here on a copy of the engine's values and published, so that read-backs, texts, the
// editor and saves show it at once. The next block applies the same changes to the engine.
//
// previewWaitingChanges runs on the engine gate's holder (a host or GUI thread, or the host's audio
// thread setting between blocks): never waits, allocates nothing, calls no host. The readers
// (previewShows, changesWaiting, changesShowingBefore, publishedShown, stateOfThisThread) run on any
// thread; bankForSave under the save lock.
#include <cstring>

#include "effect/vek417.h"
#include "effect/vek417_rule_hooks.h"

using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::PendingChanges;

bool VEK417::blocksMayCome() const noexcept {
    // While the effect is built no other thread has it; from then on only a suspend keeps blocks away.
    return constructed && suspended.load(std::memory_order_acquire) == 0;
}

bool VEK417::previewShows() const noexcept {
    return preview.shows(publishedGeneration.load(std::memory_order_acquire));
}

bool VEK417::previewWaitingChanges(const HostTempoAnswer& asked) noexcept {
    const tapestrine::effect::EngineSnapshot* snapshot = snapshots.latest();
    if (!snapshot) return false;
    // Counted before the slots are read: a change counted later may have been missed by this look.
    const uint32_t left = pendingChanges.leftSoFar();
    PendingChanges::Change changes[PendingChanges::kSlots];
    const int32_t inSlots = pendingChanges.inSlots(changes);
    // The changes the engine's latest publication does not hold, in the order they were made. An index
    // already applied on top of the copy that changed again starts the copy again, as the block's pass
    // takes each index at its latest change, in the order of those changes.
    bool again = preview.base() != snapshot->generation;
    int32_t count = 0;
    bool toldBefore[PendingChanges::kSlots];  // by position in changes: applied by an earlier look
    for (int32_t i = 0; i < inSlots; ++i) {
        const PendingChanges::Change& change = changes[i];
        if (change.word == snapshot->lastApplied[change.index]) continue;
        const uint64_t applied = preview.appliedAt(change.index);
        if (applied != PendingChanges::kNoChange && applied != change.word) again = true;
        toldBefore[count] = applied == change.word;
        changes[count++] = change;
    }
    if (again) preview.rebase(*snapshot, [this](int32_t k) { return CPresetSystemEffect::getParameter(k); });

    tapestrine::effect::PreviewRuleHooks hooks(*this, preview);
    previewRunning = true;
    bool appliedAny = false;
    bool appliedNew = false;  // a change no earlier look applied
    for (int32_t i = 0; i < count; ++i) {
        const PendingChanges::Change& change = changes[i];
        if (preview.appliedAt(change.index) == change.word) continue;
        // A change applied again on a fresh copy has told the editor already: the editor hears each
        // change once, as it is made (its idle then takes whatever the whole preview shows).
        hooks.tellEditor(!toldBefore[i]);
        // As the block start applies it: with the host's tempo its maker asked, then the delays fitted.
        hooks.answerForRules = asked;
        HostTempoAnswer arrival;
        if (pendingChanges.arrivalAnswerOf(change, arrival)) hooks.answerForRules = arrival;
        // A step command once for every step the engine's publication does not hold.
        const uint32_t times =
            isStepCommand(change.index)
                ? pendingChanges.stepsSince(change.index, snapshot->stepsApplied[change.index - kFirstStepCommand])
                : 1;
        for (uint32_t t = 0; t < times; ++t) {
            tapestrine::effect::applyParameter(preview.state(), hooks, change.index, change.value());
            tapestrine::effect::fitAsABlockStartWould(preview.state(), hooks);
        }
        preview.markApplied(change);
        appliedAny = true;
        appliedNew = appliedNew || !toldBefore[i];
    }
    hooks.storeOwedProgram(preview.state());
    previewRunning = false;
    // MIDI learning's flags cross threads as atomics: new changes leave them at once as the block's
    // rules will (learning on when the last change turned it on, else ended by any change).
    if (appliedNew) {
        engine.midiLearnFlag.store(preview.state().midiLearnFlag.load(std::memory_order_relaxed), std::memory_order_relaxed);
        engine.learnedCc.store(preview.state().learnedCc.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    if (appliedAny || again) {
        if (tapestrine::effect::PreviewWatch* watch = previewWatch.load(std::memory_order_acquire)) watch->midway();
        preview.publish();
    }
    preview.looked(left);
    return true;
}

bool VEK417::changesWaiting() const noexcept {
    if (!pendingChanges.waiting()) return false;
    if (!blocksMayCome()) return true;
    // What waits for the next block already shows, unless a change came or the engine published
    // since the last preview looked.
    return !preview.upToDate(pendingChanges.leftSoFar(), publishedGeneration.load(std::memory_order_acquire));
}

bool VEK417::changesShowingBefore(uint32_t place) const noexcept {
    const bool previewing = previewShows();
    return pendingChanges.showingBefore(place, [&](const PendingChanges::Change& change) {
        return previewing && preview.holds(change.index, change.word);
    });
}

const tapestrine::effect::ShownValues& VEK417::publishedShown() const noexcept {
    return previewShows() ? preview.shown() : shown;
}

const tapestrine::dsp::EngineState* VEK417::stateOfThisThread() noexcept {
    if (gate.ownedByThisThread()) return &engine;
    if (gate.heldByThisThread() && previewRunning) return &preview.state();
    return nullptr;
}

const tapestrine::PresetBank* VEK417::bankForSave() {
    if (!presetBank || !saveBank || !previewShows()) return presetBank;
    // The current program's values are the ones a block may store into meanwhile: read as shared.
    const int32_t current = presetBank->currentPresetIndex;
    for (int32_t p = 0; p < tapestrine::kNumPresets; ++p) {
        if (p != current) saveBank->presets[p] = presetBank->presets[p];
    }
    tapestrine::Preset& program = saveBank->presets[current];
    std::memcpy(program.name, presetBank->presets[current].name, sizeof program.name);
    const float* values = preview.program();
    for (int32_t k = 0; k < tapestrine::kPresetValueCount; ++k) program.values[k] = values[k];
    saveBank->currentPresetIndex = current;
    saveBank->templatePreset = presetBank->templatePreset;
    return saveBank.get();
}
