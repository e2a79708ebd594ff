// FoldedView (see folded_view.h).
#include "effect/folded_view.h"

#include <algorithm>
#include <iterator>

namespace tapestrine::effect {

// The checkpoint is allocated only for a copy that asks for one, so needsCheckpoint stays false
// for the others; the copy starts at journal position 0, holding nothing and with generation 0
// until its first rebase.
FoldedView::FoldedView(bool withCheckpoint, bool withProgram)
    : checkpoint_(withCheckpoint ? std::make_unique<Checkpoint>() : nullptr), withProgram_(withProgram) {
    on_.startAt(0, 0);
}

void FoldedView::OnTop::startAt(uint32_t position, uint32_t held) noexcept {
    // kNoChange in a slot means no change past the journal of that index is applied on top, which
    // pastCount and continuesWith rely on.
    std::fill(std::begin(pastApplied), std::end(pastApplied), PendingChanges::kNoChange);
    journalPosition = position;
    lastPlace = 0;
    heldBefore = held;
    pastCount = 0;
    any = false;
}

void FoldedView::rebase(const EngineViews& views, uint32_t pastStored) noexcept {
    pastKnown_ = false;
    // The lambda may run again when readWhole retries; the last run decides pastKnown_, which says
    // whether the changes past the journal that the publication holds were copied.
    views.copyLatest(view_, [this, pastStored](const PendingChanges::Held& held) {
        return pastKnown_ = held.pastSettled != pastStored;
    });
    // The walk resumes at the journal position the publication already holds.
    on_.startAt(view_.held.journal, view_.held.place);
    lookedLeft_ = kNotLooked;
    shownStale_ = true;
    checkpointKept_ = false;
}

bool FoldedView::continuesWith(const Change* past, int32_t count) const noexcept {
    int32_t stillThere = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t applied = on_.pastApplied[past[i].index];
        if (applied == past[i].word) {
            ++stillThere;
        } else if (applied != PendingChanges::kNoChange ||
                   (on_.any && !PendingChanges::isBefore(on_.lastPlace, past[i].place()))) {
            return false;
        }
    }
    // Every change past the journal the copy applied is still the latest of its index.
    return on_.pastCount == stillThere;
}

bool FoldedView::restartFromCheckpoint(const Change* past, int32_t count) noexcept {
    if (!checkpointKept_) return false;
    const Checkpoint& kept = *checkpoint_;
    for (int32_t i = 0; i < count; ++i) {
        // A change made before the checkpoint's last applied place cannot be replayed after it.
        if (kept.on.any && !PendingChanges::isBefore(kept.on.lastPlace, past[i].place())) return false;
    }
    view_.values = kept.values;
    if (withProgram_) program_ = kept.program;
    on_ = kept.on;
    lookedLeft_ = kNotLooked;
    shownStale_ = true;
    return true;
}

int32_t FoldedView::notApplied(Change* past, int32_t count) const noexcept {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Compacts in place and keeps the order made.
        if (on_.pastApplied[past[i].index] != past[i].word) past[kept++] = past[i];
    }
    return kept;
}

void FoldedView::keepCheckpoint() noexcept {
    checkpoint_->values = view_.values;
    if (withProgram_) checkpoint_->program = program_;
    checkpoint_->on = on_;
    checkpointKept_ = true;
}

void FoldedView::markApplied(const Taken& taken) noexcept {
    const int32_t k = taken.change.index;
    if (taken.pastJournal) {
        // pastCount grows only on an index's first change past the journal; a later one replaces
        // its word.
        if (on_.pastApplied[k] == PendingChanges::kNoChange) ++on_.pastCount;
        on_.pastApplied[k] = taken.change.word;
    } else {
        on_.journalPosition = taken.position + 1;
    }
    on_.lastPlace = taken.change.place();
    on_.any = true;
    shownStale_ = true;
}

}  // namespace tapestrine::effect
