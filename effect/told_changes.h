// ToldChanges: which waiting changes the effect's editor has heard of from a reader's fold
// (effect/folded_view.h). The editor hears each change once, as it is made, from whichever fold
// applies it first; a copy that applies it again (a fresh copy, or another thread's) tells no one. Its
// idle then takes whatever the whole view shows.
//
// Any thread; lock-free, one member of the effect.
#pragma once

#include <atomic>
#include <cstdint>

#include "effect/pending_changes.h"

namespace tapestrine::effect {

class ToldChanges {
public:
    ToldChanges() noexcept {
        for (auto& word : past_) word.store(PendingChanges::kNoChange, std::memory_order_relaxed);
    }
    ToldChanges(const ToldChanges&) = delete;
    ToldChanges& operator=(const ToldChanges&) = delete;

    // The editor heard of the change already; otherwise marks it heard, for the caller to tell.
    bool toldBefore(const PendingChanges::Taken& taken) noexcept {
        if (taken.pastJournal) {
            // Past the journal each index at its latest: heard when this change, or a later one, was.
            std::atomic<uint64_t>& told = past_[taken.change.index];
            uint64_t word = told.load(std::memory_order_relaxed);
            for (;;) {
                if (word != PendingChanges::kNoChange &&
                    !PendingChanges::isBefore(os::numberOfWord(word), taken.change.place()))
                    return true;
                if (told.compare_exchange_weak(word, taken.change.word, std::memory_order_relaxed)) return false;
            }
        }
        // Journal positions count up and wrap: one less than half of them behind the mark was heard.
        uint64_t through = through_.load(std::memory_order_relaxed);
        for (;;) {
            if ((through & kAny) != 0 && uint32_t(through) - taken.position - 1u < 0x80000000u) return true;
            if (through_.compare_exchange_weak(through, kAny | (taken.position + 1u), std::memory_order_relaxed))
                return false;
        }
    }

private:
    static constexpr uint64_t kAny = uint64_t{1} << 32;  // some change was heard
    std::atomic<uint64_t> through_{0};                   // heard every journal position before it
    std::atomic<uint64_t> past_[PendingChanges::kSlots];
};

}  // namespace tapestrine::effect
