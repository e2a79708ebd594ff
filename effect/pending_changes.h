// PendingChanges: parameter changes that wait for the engine's owner, one value per parameter,
// and the taps whose fade waits to restart: those of host and GUI threads while blocks run, while
// another thread holds the engine or while a stalled block keeps it, and learned controllers that
// arrived while a host or GUI thread held the engine. The owner takes them: the next block start,
// or a quiet hold of the engine gate while no block runs (effect/engine_gate.h).
//
// Any thread leaves; the owner takes. Each slot is one atomic word holding the value and the place
// of the change among all changes left (a sequence number), so a reader never pairs a value with
// another change's place. The flag is raised after the slot is stored and lowered before the slots
// are read, so a value left during a take is found by that take or the next. The last value left
// for a parameter wins, at the place of that last change: the owner applies the parameters in the
// order the host made their latest changes (coupled parameters end as they would with every change
// applied at once), then the fade restarts.
//
// A change stays in its slot after its rules have run, until the owner has published what they
// changed (releaseApplied, as the owner's turn ends): until then the host reads back the change as
// it set it (showingValue), from then on what the published set and the host values hold, never
// the older value in between. Lock-free, allocation-free; one member of the effect.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "effect/arrival_answers.h"
#include "effect/host_tempo.h"
#include "effect/private_indices.h"
#include "platform/os/float_word.h"

namespace tapestrine::effect {

class PendingChanges {
public:
    static constexpr int32_t kSlots = kLastEffectIndex + 1;

    PendingChanges() noexcept {
        for (auto& slot : slots_) slot.store(kEmpty, std::memory_order_relaxed);
        for (auto& word : applied_) word.store(kEmpty, std::memory_order_relaxed);
    }
    PendingChanges(const PendingChanges&) = delete;
    PendingChanges& operator=(const PendingChanges&) = delete;

    // The value waits for the next turn at the rules; indices outside the effect's are ignored. A
    // TimeMode or Tempo change keeps the host's tempo as its maker asked it (`asked`; none when it
    // could not ask), for its rules whoever applies it.
    void leave(int32_t index, float value, const HostTempoAnswer* asked = nullptr) noexcept {
        if (index < 0 || index >= kSlots || std::isnan(value)) return;
        const uint32_t place = nextPlace_.fetch_add(1, std::memory_order_relaxed);
        arrivalAnswers_.keep(index, place, asked);
        slots_[index].store(os::packFloatWord(value, place), std::memory_order_release);
        any_.store(true, std::memory_order_seq_cst);
    }

    // The fade of tap 0..31's bit restarts from silence (bits past the taps are ignored).
    void leaveFadeRestarts(uint32_t taps) noexcept {
        fadeRestarts_.fetch_or(taps, std::memory_order_relaxed);
        any_.store(true, std::memory_order_seq_cst);
    }

    bool waiting() const noexcept { return any_.load(std::memory_order_seq_cst); }
    // A change of index waits to be applied (any thread; a hint that may be out of date by the time
    // it is used).
    bool waitingAt(int32_t index) const noexcept {
        if (index < 0 || index >= kSlots) return false;
        const uint64_t word = slots_[index].load(std::memory_order_relaxed);
        return word != kEmpty && word != applied_[index].load(std::memory_order_relaxed);
    }
    // A TimeMode or Tempo change waits without the host's tempo of its arrival (its maker could not
    // ask): its rules take the owner's answer (any thread; a hint, like waitingAt).
    bool unansweredTempoRuleWaiting() const noexcept {
        HostTempoAnswer ignored;
        for (const int32_t index : kRulesReadingHostTempo) {
            const uint64_t word = slots_[index].load(std::memory_order_acquire);
            if (word != kEmpty && word != applied_[index].load(std::memory_order_relaxed) &&
                !arrivalAnswers_.answerOf(index, os::numberOfWord(word), ignored))
                return true;
        }
        return false;
    }
    // Where the next change left will stand among all changes (any thread): every change left
    // before the call stands before it.
    uint32_t nextPlace() const noexcept { return nextPlace_.load(std::memory_order_relaxed); }
    // A change that stands before `place` still waits, or the owner has not yet published what its
    // rules did (any thread). False once each such change has been applied, stored into the
    // program and published (what the owner wrote is then visible to the caller), or replaced by
    // a newer one.
    bool showingBefore(uint32_t place) const noexcept {
        for (const auto& slot : slots_) {
            const uint64_t word = slot.load(std::memory_order_acquire);
            // Places count up and wrap: place - 1 - p is small for a place p before `place`.
            if (word != kEmpty && place - 1u - os::numberOfWord(word) < kHalfOfPlaces) return true;
        }
        return false;
    }
    // What the host reads back for index while a change of it waits or its rules' outcome is not yet
    // published: that change's value. False otherwise (any thread); then what the owner published
    // (before it released the change) is visible to the caller.
    bool showingValue(int32_t index, float& value) const noexcept {
        if (index < 0 || index >= kSlots) return false;
        const uint64_t word = slots_[index].load(std::memory_order_acquire);
        if (word == kEmpty) return false;
        value = os::floatOfWord(word);
        return true;
    }

    // Each waiting value, once, through apply(index, value, arrival), in the order of the changes
    // (arrival: the host's tempo its maker asked, or null); then the waiting fade restarts, once,
    // through restart(taps). A change replaced by a newer one before its turn is skipped: the newer
    // one waits for the next take (its leave raised the flag again). The owner only; answers whether
    // it applied any change.
    template <typename Apply, typename Restart>
    bool take(Apply&& apply, Restart&& restart) noexcept {
        if (!any_.exchange(false, std::memory_order_acquire)) return false;
        Taken taken[kSlots];
        int32_t count = 0;
        for (int32_t k = 0; k < kSlots; ++k) {
            const uint64_t word = slots_[k].load(std::memory_order_acquire);
            if (word != kEmpty && word != applied_[k].load(std::memory_order_relaxed)) taken[count++] = {k, word};
        }
        // Places count up and wrap: measured back from the newest one, a larger age is older.
        const uint32_t newest = nextPlace_.load(std::memory_order_relaxed);
        std::sort(taken, taken + count, [newest](const Taken& a, const Taken& b) {
            return newest - os::numberOfWord(a.word) > newest - os::numberOfWord(b.word);
        });
        bool applied = false;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t k = taken[i].index;
            HostTempoAnswer arrival;
            const bool answered = arrivalAnswers_.answerOf(k, os::numberOfWord(taken[i].word), arrival);
            if (slots_[k].load(std::memory_order_acquire) != taken[i].word) continue;
            apply(k, os::floatOfWord(taken[i].word), answered ? &arrival : nullptr);
            if (applied_[k].exchange(taken[i].word, std::memory_order_relaxed) == kEmpty) appliedIndices_[appliedCount_++] = k;
            applied = true;
        }
        const uint32_t taps = fadeRestarts_.exchange(0, std::memory_order_relaxed);
        if (taps != 0) restart(taps);
        return applied;
    }

    // The owner, once it has published what its rules changed: the changes it applied leave their
    // slots (unless a newer change replaced one meanwhile, which waits on).
    void releaseApplied() noexcept {
        for (int32_t i = 0; i < appliedCount_; ++i) {
            const int32_t k = appliedIndices_[i];
            uint64_t word = applied_[k].load(std::memory_order_relaxed);
            slots_[k].compare_exchange_strong(word, kEmpty, std::memory_order_release, std::memory_order_relaxed);
            applied_[k].store(kEmpty, std::memory_order_relaxed);
        }
        appliedCount_ = 0;
    }

private:
    struct Taken {
        int32_t index;
        uint64_t word;
    };

    // No change packs to this word: its value half is a NaN, which is never left.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    // Far more places than changes ever wait at once.
    static constexpr uint32_t kHalfOfPlaces = 0x80000000u;

    std::atomic<uint64_t> slots_[kSlots];
    // The owner's: the change of each slot applied but not yet released (kEmpty: none), read by any
    // thread's waitingAt, and the slots that hold one.
    std::atomic<uint64_t> applied_[kSlots];
    int32_t appliedIndices_[kSlots] = {};
    int32_t appliedCount_ = 0;
    std::atomic<uint32_t> nextPlace_{0};
    ArrivalAnswers arrivalAnswers_;
    std::atomic<uint32_t> fadeRestarts_{0};
    std::atomic<bool> any_{false};

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "leaving a change must never take a lock");
};

}  // namespace tapestrine::effect
