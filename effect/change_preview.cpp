// ChangePreview (see change_preview.h).
#include "effect/change_preview.h"

#include <algorithm>
#include <iterator>

#include "effect/private_indices.h"

namespace tapestrine::effect {

ChangePreview::ChangePreview() : state_(std::make_unique<dsp::EngineState>()) {
    std::fill(std::begin(applied_), std::end(applied_), PendingChanges::kNoChange);
    for (auto& word : held_) word.store(PendingChanges::kNoChange, std::memory_order_relaxed);
}

void ChangePreview::publish() noexcept {
    // The values first, then which changes they hold, then the base: a reader that finds a change
    // held, or the set current, reads values that hold it. A set republished on the same base goes
    // from one whole set to the next (a rebase on a newer publication of the engine is only ever
    // read once it is published: until then the engine's own set is newer than the old one).
    const dsp::EngineState& s = *state_;
    shown_.publish([&s](int32_t index) { return internalValue(s, index); }, s.shownRate);
    for (int32_t k = 0; k < PendingChanges::kSlots; ++k) held_[k].store(applied_[k], std::memory_order_release);
    shownBase_.store(holdsChanges_ ? base() : 0, std::memory_order_release);
}

}  // namespace tapestrine::effect
