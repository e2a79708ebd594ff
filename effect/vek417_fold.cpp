// VEK417: the changes that wait for the engine's owner, folded onto a reader's own copy of what the
// owner last published (effect/folded_view.h). Once the host has resumed the effect, the engine is the
// blocks': a change made on another thread waits for the next block start, and a reader works out
// what it does on its copy, with the same rules, in the same order and with the same answers of the
// host's tempo as that block start, so that read-backs, texts, the editor and saves show it at once,
// whether blocks run, the host has stopped calling process or no block has come since the resume.
//
// Whichever fold applies a change first tells the editor what it does (effect/told_changes.h). A fold
// never waits and never allocates: a change still being left is sealed (effect/change_journal.h) and
// its maker leaves it again. It asks the host's tempo, where a timing change waits without one, only
// when its caller did not (holding nothing another thread waits for). A save folds onto the gate
// holder's own copy, which keeps the program (bankForSave).
#include <cstring>

#include "effect/vek417.h"
#include "effect/vek417_rule_hooks.h"

using tapestrine::effect::FoldedView;
using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::PendingChanges;

VEK417::Folded VEK417::fold(FoldedView& view, const HostTempoAnswer* answer) noexcept {
    // Counted before the changes are read: a change counted later may have been missed by this look.
    const uint32_t left = pendingChanges.leftSoFar();
    const uint32_t pastStored = pendingChanges.pastStoredSoFar();
    if (view.upToDate(left, views.generation())) return Folded::kWhole;
    // The rules of a change whose maker could not ask the host's tempo take this answer: the caller's,
    // or asked here (with nothing held that another thread waits for: the copy is this thread's).
    const HostTempoAnswer asked = answer ? *answer : askHostTempoForWaitingChanges();
    // Starts again from the owner's newer publication (or where what it holds past the journal is
    // needed and was not taken); else walks on from where the copy stopped.
    const auto rebase = [&] {
        view.rebase(views, pastStored);
        // A save's copy: the current program as stored now (the gate keeps loads away meanwhile).
        if (!view.keepsProgram()) return;
        const tapestrine::Preset* current = presetBank ? getCurrentPreset() : nullptr;
        for (int32_t k = 0; k < kNumParams; ++k) view.storeProgramValue(k, current ? current->sharedValue(k) : 0.0f);
    };
    if (view.base() != views.generation() || !view.knowsPastHeld(pastStored)) rebase();
    // The changes past the journal that the copy's publication does not hold (also those the owner
    // has taken since, in a block that has not published yet): none when none was stored since one
    // that held them all. Where one it applied was replaced (each index past the journal waits at
    // its latest change), it starts again from before the first of them, or from the publication.
    PendingChanges::Change past[PendingChanges::kSlots];
    const auto pastNotHeld = [&] {
        const PendingChanges::Held& held = view.baseHeld();
        return pastStored != held.pastSettled ? pendingChanges.pastJournal(past, held.pastJournal) : 0;
    };
    int32_t pastCount = pastNotHeld();
    if (!view.continuesWith(past, pastCount) && !view.restartFromCheckpoint(past, pastCount)) {
        // Perhaps onto a newer publication, which holds others.
        rebase();
        pastCount = pastNotHeld();
    }
    pastCount = view.notApplied(past, pastCount);

    // Whether processing has run (a Tempo set in Sync takes the host's tempo once it has) as the
    // engine has it now: its publication may be older than its first block. A one-way flag.
    tapestrine::effect::FoldRuleHooks hooks(*this, view, engine.processingStarted.load(std::memory_order_relaxed) != 0);
    // The rules' calls on the editor may come back to read on this thread: they read the copy. A fold
    // onto a copy no such read finds (one on a reader's stack, a save's) tells the editor nothing
    // (another reader or the owner does).
    const bool registered = readerViews.rulesRun(view, true);
    const PendingChanges::Walked walked =
        pendingChanges.walkSealing(view.journalPosition(), past, pastCount, [&](const PendingChanges::Taken& taken) {
            const int32_t index = taken.change.index;
            if (taken.pastJournal && view.needsCheckpoint()) {
                // The program as it stands is kept with it.
                hooks.storeOwedProgram(view.values());
                view.keepCheckpoint();
            }
            // The editor hears each change once, as it is made, from whichever fold applies it first
            // (its idle then takes whatever the whole view shows).
            hooks.tellEditor(registered && !toldChanges.toldBefore(taken));
            // As the block start applies it: with the host's tempo its maker asked, then the delays fitted.
            hooks.answerForRules = taken.answered ? taken.arrival : asked;
            // A step command past the journal once for every step the copy's publication does not hold.
            const uint32_t times =
                taken.pastJournal && isStepCommand(index)
                    ? pendingChanges.stepsSince(index, view.baseHeld().steps[index - kFirstStepCommand])
                    : 1;
            for (uint32_t t = 0; t < times; ++t) {
                tapestrine::effect::applyParameter(view.values(), hooks, index, taken.change.value());
                tapestrine::effect::fitAsABlockStartWould(view.values(), hooks);
            }
            view.markApplied(taken);
        });
    hooks.storeOwedProgram(view.values());
    if (tapestrine::effect::FoldWatch* watch = foldWatch.load(std::memory_order_acquire)) watch->midway();
    if (registered) readerViews.rulesRun(view, false);
    view.showWhatIsApplied();
    // A look that stopped where the owner has freed and reused an entry since is behind; one that
    // missed a change past the journal still being stored holds every other change it found counted.
    if (!walked.reachedEnd) return Folded::kBehind;
    if (!walked.wholeUpTo(pastStored)) return Folded::kAsFarAsStored;
    view.foldedWhole(walked.end.place, left);
    return Folded::kWhole;
}

bool VEK417::foldUntilHeld(FoldedView& view, const HostTempoAnswer* answer, uint32_t place) noexcept {
    for (;;) {
        // Every change made before `place` and stored: past the journal, one still being stored by
        // another thread shows once it is.
        if (fold(view, answer) != Folded::kBehind) return true;
        // Behind the owner, which published since: that set may hold them all. Each look again is the
        // owner's progress, never a wait for it.
        if (changesAppliedBefore(place)) return false;
    }
}

void VEK417::foldWaitingChanges(const HostTempoAnswer& asked) noexcept {
    const tapestrine::effect::ReaderViews::Claim claim(readerViews);
    if (FoldedView* claimed = claim.view()) {
        fold(*claimed, &asked);
        return;
    }
    FoldedView own;
    fold(own, &asked);
}

bool VEK417::changesAppliedBefore(uint32_t place) const noexcept {
    return tapestrine::effect::holdsEverythingBefore(views.heldPlace(), place);
}

void VEK417::lockProgramsForSave() {
    if (gate.heldByThisThread()) {
        gate.lock();
        return;
    }
    // Nothing of ours is held yet: the host is asked once, for the rules of what the save folds.
    const HostTempoAnswer asked = askHostTempoForWaitingChanges();
    gate.lockAfterEveryWaitingChange();
    saveTempo = asked;
}

const tapestrine::PresetBank* VEK417::bankForSave() {
    // What the owner published holds every change made before the save: the bank does too.
    const uint32_t place = pendingChanges.nextPlace();
    if (!presetBank || !saveBank || !saveView || changesAppliedBefore(place)) return presetBank;
    if (!foldUntilHeld(*saveView, &saveTempo, place)) return presetBank;
    // The current program's values are the ones a block may store into meanwhile: read as shared.
    const int32_t current = presetBank->currentPresetIndex;
    for (int32_t p = 0; p < tapestrine::kNumPresets; ++p) {
        if (p != current) saveBank->presets[p] = presetBank->presets[p];
    }
    tapestrine::Preset& program = saveBank->presets[current];
    std::memcpy(program.name, presetBank->presets[current].name, sizeof program.name);
    const float* values = saveView->program();
    for (int32_t k = 0; k < tapestrine::kPresetValueCount; ++k) program.values[k] = values[k];
    saveBank->currentPresetIndex = current;
    saveBank->templatePreset = presetBank->templatePreset;
    return saveBank.get();
}
