// VEK417: the previews of the changes that wait for the engine's owner (effect/change_preview.h). Once
// the host has resumed the effect, the engine is the blocks': a change made on another thread waits for
// the next block start, and what it does is worked out on a copy of the engine's values and published,
// so that read-backs, texts, the editor and saves show it at once, whether blocks run, the host has
// stopped calling process or no block has come since the resume. The next block applies the same
// changes to the engine.
//
// The engine gate's holder works out the effect's own preview (previewWaitingChanges: a host or GUI
// thread, or the host's audio thread between blocks), which is what a save writes; a reader works out
// the view on a copy it has claimed (workOutReaderPreview, effect/reader_previews.h). Whichever applies
// a change first tells the editor what it does (effect/told_changes.h). Neither waits, allocates or
// calls the host. The readers of the published sets (previewShows, changesShowingBefore) run on any
// thread; bankForSave under the save lock.
#include <cstring>

#include "effect/vek417.h"
#include "effect/vek417_rule_hooks.h"

using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::PendingChanges;

bool VEK417::previewShows() const noexcept {
    return preview.shows(publishedGeneration.load(std::memory_order_acquire));
}

bool VEK417::previewWaitingChanges(const HostTempoAnswer& asked) noexcept {
    return workOutPreview(preview, asked, kGatePreview);
}

void VEK417::workOutReaderPreview(int claimed, const HostTempoAnswer& asked) noexcept {
    workOutPreview(readerPreviews[claimed], asked, claimed);
}

bool VEK417::workOutPreview(tapestrine::effect::ChangePreview& copy, const HostTempoAnswer& asked,
                            int readerCopy) noexcept {
    const bool gates = readerCopy == kGatePreview;
    // Held while the copy reads it: the owner publishes into another slot meanwhile.
    const tapestrine::effect::EngineSnapshots::Held held(snapshots);
    const tapestrine::effect::EngineSnapshot* snapshot = held.get();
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
    // may store into them meanwhile); a reader's copy, which no save writes, keeps none.
    const tapestrine::Preset* program = gates && presetBank ? getCurrentPreset() : nullptr;
    const auto programValue = [program](int32_t k) { return program ? program->sharedValue(k) : -1.0f; };
    if (copy.base() != snapshot->generation) {
        copy.rebase(*snapshot, programValue);
        again = true;
    } else if (!copy.continuesWith(past, pastCount)) {
        if (!copy.restartFromCheckpoint(past, pastCount)) copy.rebase(*snapshot, programValue);
        again = true;
    }
    pastCount = copy.notApplied(past, pastCount);
    // Whether processing has run (a Tempo set in Sync takes the host's tempo once it has) as the
    // engine has it now: its last publication may be older than its first block, when no block has
    // changed a value since. A one-way flag, read alone.
    copy.state().processingStarted.store(engine.processingStarted.load(std::memory_order_relaxed),
                                         std::memory_order_relaxed);

    tapestrine::effect::PreviewRuleHooks hooks(*this, copy, gates);
    // The rules' calls on the editor may come back to read on this thread: they read the copy.
    if (gates) {
        previewRunning = true;
    } else {
        readerPreviews.rulesRun(readerCopy, true);
    }
    bool appliedAny = false;
    // Never waits for a change still being left: its entry is sealed, and its maker leaves it again.
    const PendingChanges::Walked walked =
        pendingChanges.walkSealing(copy.journalPosition(), past, pastCount, [&](const PendingChanges::Taken& taken) {
            const int32_t index = taken.change.index;
            if (taken.pastJournal && !copy.checkpointKept()) {
                // The program as it stands is kept with it.
                hooks.storeOwedProgram(copy.state());
                copy.keepCheckpoint();
            }
            // The editor hears each change once, as it is made, from whichever preview applies it first
            // (its idle then takes whatever the whole preview shows).
            const bool told = toldChanges.toldBefore(taken);
            hooks.tellEditor(!told);
            // As the block start applies it: with the host's tempo its maker asked, then the delays fitted.
            hooks.answerForRules = taken.answered ? taken.arrival : asked;
            // A step command past the journal once for every step the engine's publication does not hold.
            const uint32_t times =
                taken.pastJournal && isStepCommand(index)
                    ? pendingChanges.stepsSince(index, snapshot->held.steps[index - kFirstStepCommand])
                    : 1;
            for (uint32_t t = 0; t < times; ++t) {
                tapestrine::effect::applyParameter(copy.state(), hooks, index, taken.change.value());
                tapestrine::effect::fitAsABlockStartWould(copy.state(), hooks);
            }
            copy.markApplied(taken);
            appliedAny = true;
        });
    hooks.storeOwedProgram(copy.state());
    if (gates) {
        previewRunning = false;
    } else {
        readerPreviews.rulesRun(readerCopy, false);
    }
    // A look that stopped where the owner has freed and reused an entry since, or missed one past the
    // journal still being stored, holds less than it found counted: the next look walks on from there.
    const bool whole = walked.wholeUpTo(pastStored);
    const bool holdsMore = whole && copy.holdsBefore(walked.end.place);
    if (appliedAny || again || holdsMore) {
        if (tapestrine::effect::PreviewWatch* watch = previewWatch.load(std::memory_order_acquire))
            gates ? watch->midway() : watch->readerMidway();
        copy.publish();
        latestSet.store(&copy, std::memory_order_relaxed);
    }
    if (whole) copy.looked(left);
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
