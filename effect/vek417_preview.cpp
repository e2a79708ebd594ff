// VEK417: the preview of the changes that wait for the engine's owner (effect/change_preview.h). Once
// the host has resumed the effect, the engine is the blocks': a change made on another thread waits for
// the next block start, and what it does is worked out here on a copy of the engine's values and
// published, so that read-backs, texts, the editor and saves show it at once, whether blocks run, the
// host has stopped calling process or no block has come since the resume. The next block applies the
// same changes to the engine.
//
// previewWaitingChanges runs on the engine gate's holder (a host or GUI thread, or the host's audio
// thread between blocks): never waits, allocates nothing, calls no host. The readers (previewShows,
// changesShowingBefore) run on any thread; bankForSave under the save lock.
#include <cstring>

#include "effect/vek417.h"
#include "effect/vek417_rule_hooks.h"

using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::PendingChanges;

bool VEK417::previewShows() const noexcept {
    return preview.shows(publishedGeneration.load(std::memory_order_acquire));
}

bool VEK417::previewWaitingChanges(const HostTempoAnswer& asked) noexcept {
    const tapestrine::effect::EngineSnapshot* snapshot = snapshots.latest();
    if (!snapshot) return false;
    // Counted before the changes are read: a change counted later may have been missed by this look.
    const uint32_t left = pendingChanges.leftSoFar();
    const uint32_t pastStored = pendingChanges.pastStoredSoFar();
    // The changes past the journal that the engine's latest publication does not hold (also those
    // its owner has taken since, in a block that has not published yet): none when none was stored
    // since one that held them all.
    PendingChanges::Change past[PendingChanges::kSlots];
    int32_t pastCount =
        pastStored != snapshot->held.pastSettled ? pendingChanges.pastJournal(past, snapshot->held.pastJournal) : 0;
    // The copy walks on from where it stopped, as the owner's next pass will walk them all; it starts
    // again from the engine's newer publication, or where a change past the journal it applied was
    // replaced (each index past the journal at its latest change), from before the first of them.
    bool again = false;
    // A rebase takes the current program's values as they are stored now (read as shared: a block
    // may store into them meanwhile).
    const tapestrine::Preset* program = presetBank ? getCurrentPreset() : nullptr;
    const auto programValue = [program](int32_t k) { return program ? program->sharedValue(k) : -1.0f; };
    if (preview.base() != snapshot->generation) {
        preview.rebase(*snapshot, programValue);
        again = true;
    } else if (!preview.continuesWith(past, pastCount)) {
        if (!preview.restartFromCheckpoint(past, pastCount)) preview.rebase(*snapshot, programValue);
        again = true;
    }
    pastCount = preview.notApplied(past, pastCount);
    // Whether processing has run (a Tempo set in Sync takes the host's tempo once it has) as the
    // engine has it now: its last publication may be older than its first block, when no block has
    // changed a value since. A one-way flag, read alone.
    preview.state().processingStarted.store(engine.processingStarted.load(std::memory_order_relaxed),
                                            std::memory_order_relaxed);

    tapestrine::effect::PreviewRuleHooks hooks(*this, preview);
    previewRunning = true;
    bool appliedAny = false;
    bool appliedNew = false;  // a change no earlier look applied
    const PendingChanges::Walked walked =
        pendingChanges.walk(preview.journalPosition(), past, pastCount, [&](const PendingChanges::Taken& taken) {
            const int32_t index = taken.change.index;
            if (taken.pastJournal && !preview.checkpointKept()) {
                // The program as it stands is kept with it.
                hooks.storeOwedProgram(preview.state());
                preview.keepCheckpoint();
            }
            // The editor hears each change once, as it is made (its idle then takes whatever the whole
            // preview shows): not again when a fresh copy applies it again.
            const bool told = preview.toldBefore(taken);
            hooks.tellEditor(!told);
            // As the block start applies it: with the host's tempo its maker asked, then the delays fitted.
            hooks.answerForRules = taken.answered ? taken.arrival : asked;
            // A step command past the journal once for every step the engine's publication does not hold.
            const uint32_t times =
                taken.pastJournal && isStepCommand(index)
                    ? pendingChanges.stepsSince(index, snapshot->held.steps[index - kFirstStepCommand])
                    : 1;
            for (uint32_t t = 0; t < times; ++t) {
                tapestrine::effect::applyParameter(preview.state(), hooks, index, taken.change.value());
                tapestrine::effect::fitAsABlockStartWould(preview.state(), hooks);
            }
            preview.markApplied(taken);
            appliedAny = true;
            appliedNew = appliedNew || !told;
        });
    hooks.storeOwedProgram(preview.state());
    previewRunning = false;
    // MIDI learning's flags cross threads as atomics: new changes leave them at once as the block's
    // rules will (learning on when the last change turned it on, else ended by any change).
    if (appliedNew) {
        engine.midiLearnFlag.store(preview.state().midiLearnFlag.load(std::memory_order_relaxed),
                                   std::memory_order_relaxed);
        engine.learnedCc.store(preview.state().learnedCc.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    // A look that stopped at a change still being written, or missed one past the journal still being
    // stored, holds less than it found counted: the next look walks on from there.
    const bool whole = walked.wholeUpTo(pastStored);
    const bool holdsMore = whole && preview.holdsBefore(walked.end.place);
    if (appliedAny || again || holdsMore) {
        if (tapestrine::effect::PreviewWatch* watch = previewWatch.load(std::memory_order_acquire)) watch->midway();
        preview.publish();
    }
    if (whole) preview.looked(left);
    return true;
}

bool VEK417::changesShowingBefore(uint32_t place) const noexcept {
    const bool previewing = previewShows();
    return pendingChanges.showingBefore(
        place, [&](const PendingChanges::Change& change) { return previewing && preview.holds(change.place()); });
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
