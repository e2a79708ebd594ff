// ChangePreview (see change_preview.h).
#include "effect/change_preview.h"

#include <algorithm>
#include <iterator>

#include "effect/private_indices.h"

namespace tapestrine::effect {

ChangePreview::ChangePreview()
    : state_(std::make_unique<dsp::EngineState>()), checkpoint_(std::make_unique<Checkpoint>()) {
    on_.startAt(0, 0);
}

void ChangePreview::OnTop::startAt(uint32_t position, uint32_t held) noexcept {
    std::fill(std::begin(pastApplied), std::end(pastApplied), PendingChanges::kNoChange);
    journalPosition = position;
    heldBefore = held;
    pastCount = 0;
    any = false;
}

bool ChangePreview::continuesWith(const Change* past, int32_t count) const noexcept {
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

bool ChangePreview::restartFromCheckpoint(const Change* past, int32_t count) noexcept {
    if (!checkpointKept_) return false;
    const Checkpoint& kept = *checkpoint_;
    for (int32_t i = 0; i < count; ++i) {
        if (kept.on.any && !PendingChanges::isBefore(kept.on.lastPlace, past[i].place())) return false;
    }
    dsp::restoreForRules(*state_, kept.values);
    on_ = kept.on;
    return true;
}

int32_t ChangePreview::notApplied(Change* past, int32_t count) const noexcept {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (on_.pastApplied[past[i].index] != past[i].word) past[kept++] = past[i];
    }
    return kept;
}

void ChangePreview::keepCheckpoint() noexcept {
    dsp::copyForRules(checkpoint_->values, *state_);
    checkpoint_->on = on_;
    checkpointKept_ = true;
}

void ChangePreview::markApplied(const Taken& taken) noexcept {
    const int32_t k = taken.change.index;
    if (taken.pastJournal) {
        if (on_.pastApplied[k] == PendingChanges::kNoChange) ++on_.pastCount;
        on_.pastApplied[k] = taken.change.word;
    } else {
        on_.journalPosition = taken.position + 1;
    }
    on_.lastPlace = taken.change.place();
    on_.any = true;
}

void ChangePreview::publish() noexcept {
    // The values with the changes they hold first, then the base: a reader that finds a change held,
    // or the set current, reads values that hold it. A set republished on the same base goes from one
    // whole set to the next (a rebase on a newer publication of the engine is only ever read once it
    // is published: until then the engine's own set is newer than the old one).
    const dsp::EngineState& s = *state_;
    float values[kShownCount];
    internalValues(s, values);
    shown_.publish([&values](int32_t index) { return values[index]; }, s.shownRate, on_.heldBefore);
    shownBase_.store(base(), std::memory_order_release);
}

}  // namespace tapestrine::effect
