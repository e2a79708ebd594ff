// PendingChanges: parameter changes that wait for the engine's owner, one value per parameter,
// and the taps whose fade waits to restart: those of host and GUI threads once the host has resumed
// (while blocks run, before the first block, while processing counts as paused), while another
// thread holds the engine or while a stalled block keeps it, and learned controllers that arrived
// while a host or GUI thread held the engine. The owner takes them: the next block start, or a
// quiet hold of the engine gate (effect/engine_gate.h). While no block takes them, the preview of
// them (effect/change_preview.h) reads them where they are, without taking them.
//
// Any thread leaves; the owner takes. Each slot is one atomic word holding the value and the place
// of the change among all changes left (a sequence number), so a reader never pairs a value with
// another change's place. The flag is raised after the slot is stored and lowered before the slots
// are read, so a value left during a take is found by that take or the next. The last value left
// for a parameter wins, at the place of that last change: the owner applies the parameters in the
// order the host made their latest changes (coupled parameters end as they would with every change
// applied at once), then the fade restarts. A step command's steps all count (effect/step_counts.h),
// and a TimeMode or Tempo change keeps the host's tempo its maker asked (effect/arrival_answers.h).
//
// A change stays in its slot after its rules have run, until the owner has published what they
// changed (releaseApplied, as the owner's turn ends): until then the host reads back the change as
// it set it (showingChange), from then on what the published set and the host values hold, never
// the older value in between. Lock-free, allocation-free; one member of the effect.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "effect/arrival_answers.h"
#include "effect/host_tempo.h"
#include "effect/private_indices.h"
#include "effect/step_counts.h"
#include "platform/os/float_word.h"

namespace tapestrine::effect {

class PendingChanges {
public:
    static constexpr int32_t kSlots = kLastEffectIndex + 1;

    // A change as it stands in its slot: the value, and its place among all changes.
    struct Change {
        int32_t index;
        uint64_t word;
        float value() const noexcept { return os::floatOfWord(word); }
        uint32_t place() const noexcept { return os::numberOfWord(word); }
    };
    // No change: a slot that holds none, or an owner that has applied none of its index. No change
    // packs to this word: its value half is a NaN, which is never left.
    static constexpr uint64_t kNoChange = ~uint64_t{0};

    PendingChanges() noexcept {
        for (auto& slot : slots_) slot.store(kNoChange, std::memory_order_relaxed);
        for (auto& word : applied_) word.store(kNoChange, std::memory_order_relaxed);
        std::fill(std::begin(lastApplied_), std::end(lastApplied_), kNoChange);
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
        steps_.leaving(index);
        slots_[index].store(os::packFloatWord(value, place), std::memory_order_release);
        any_.store(true, std::memory_order_seq_cst);
        left_.fetch_add(1, std::memory_order_seq_cst);
    }

    // The fade of tap 0..31's bit restarts from silence (bits past the taps are ignored).
    void leaveFadeRestarts(uint32_t taps) noexcept {
        fadeRestarts_.fetch_or(taps, std::memory_order_relaxed);
        any_.store(true, std::memory_order_seq_cst);
    }

    bool waiting() const noexcept { return any_.load(std::memory_order_seq_cst); }
    // How many changes have been left so far, each counted once its slot holds it (any thread): a
    // reader of the slots that read this count first finds every change it counts.
    uint32_t leftSoFar() const noexcept { return left_.load(std::memory_order_seq_cst); }
    // A TimeMode or Tempo change waits without the host's tempo of its arrival (its maker could not
    // ask): its rules take the owner's answer (any thread; a hint that may be out of date by the time
    // it is used).
    bool unansweredTempoRuleWaiting() const noexcept {
        HostTempoAnswer ignored;
        for (const int32_t index : kRulesReadingHostTempo) {
            const uint64_t word = slots_[index].load(std::memory_order_acquire);
            if (word != kNoChange && word != applied_[index].load(std::memory_order_relaxed) &&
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
    // A change that shows already elsewhere (shownElsewhere(change) true: the preview of changes no
    // block takes yet holds it) does not count.
    template <typename ShownElsewhere>
    bool showingBefore(uint32_t place, ShownElsewhere&& shownElsewhere) const noexcept {
        for (int32_t k = 0; k < kSlots; ++k) {
            const Change change{k, slots_[k].load(std::memory_order_acquire)};
            // Places count up and wrap: place - 1 - p is small for a place p before `place`.
            if (change.word != kNoChange && place - 1u - change.place() < kHalfOfPlaces && !shownElsewhere(change))
                return true;
        }
        return false;
    }
    // What the host reads back for index while a change of it waits or its rules' outcome is not yet
    // published: that change. False otherwise (any thread); then what the owner published (before it
    // released the change) is visible to the caller.
    bool showingChange(int32_t index, Change& change) const noexcept {
        if (index < 0 || index >= kSlots) return false;
        const uint64_t word = slots_[index].load(std::memory_order_acquire);
        if (word == kNoChange) return false;
        change = {index, word};
        return true;
    }

    // Every change in its slot now, waiting or applied but not yet published, in the order they were
    // made, into changes (kSlots of them); answers how many. Any thread (the preview of a paused
    // host's changes reads them without taking them).
    int32_t inSlots(Change* changes) const noexcept {
        int32_t count = 0;
        for (int32_t k = 0; k < kSlots; ++k) {
            const uint64_t word = slots_[k].load(std::memory_order_acquire);
            if (word != kNoChange) changes[count++] = {k, word};
        }
        inOrderMade(changes, count);
        return count;
    }
    // The host's tempo kept with a change (ArrivalAnswers); false when none was.
    bool arrivalAnswerOf(const Change& change, HostTempoAnswer& answer) const noexcept {
        return arrivalAnswers_.answerOf(change.index, change.place(), answer);
    }
    // A step command's slot stands for every step left since `applied` of them (how many a copy of
    // the engine's values holds) and since its delay was last set outright (effect/step_counts.h).
    uint32_t stepsSince(int32_t stepCommand, uint32_t applied) const noexcept { return steps_.since(stepCommand, applied); }
    // The owner: the change of each slot it applied last (kNoChange: none yet), also once released,
    // and how many of each step command it has applied, so that a copy of the engine's values says
    // which changes it holds.
    void copyLastApplied(uint64_t (&words)[kSlots], uint32_t (&steps)[kStepCommandCount]) const noexcept {
        std::copy(std::begin(lastApplied_), std::end(lastApplied_), std::begin(words));
        steps_.copyApplied(steps);
    }

    // Each waiting value, once, through apply(index, value, arrival), in the order of the changes
    // (arrival: the host's tempo its maker asked, or null), a step command once for every step left
    // since the last take; then the waiting fade restarts, once, through restart(taps). A change
    // replaced by a newer one before its turn is skipped: the newer one waits for the next take (its
    // leave raised the flag again). The owner only; answers whether it applied any change.
    template <typename Apply, typename Restart>
    bool take(Apply&& apply, Restart&& restart) noexcept {
        if (!any_.exchange(false, std::memory_order_acquire)) return false;
        Change taken[kSlots];
        int32_t count = 0;
        for (int32_t k = 0; k < kSlots; ++k) {
            const uint64_t word = slots_[k].load(std::memory_order_acquire);
            if (word != kNoChange && word != applied_[k].load(std::memory_order_relaxed)) taken[count++] = {k, word};
        }
        inOrderMade(taken, count);
        bool applied = false;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t k = taken[i].index;
            HostTempoAnswer arrival;
            const bool answered = arrivalAnswerOf(taken[i], arrival);
            if (slots_[k].load(std::memory_order_acquire) != taken[i].word) continue;
            const uint32_t times = isStepCommand(k) ? steps_.take(k) : 1;
            for (uint32_t t = 0; t < times; ++t) apply(k, taken[i].value(), answered ? &arrival : nullptr);
            if (applied_[k].exchange(taken[i].word, std::memory_order_relaxed) == kNoChange) appliedIndices_[appliedCount_++] = k;
            lastApplied_[k] = taken[i].word;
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
            slots_[k].compare_exchange_strong(word, kNoChange, std::memory_order_release, std::memory_order_relaxed);
            applied_[k].store(kNoChange, std::memory_order_relaxed);
        }
        appliedCount_ = 0;
    }

private:
    // Places count up and wrap: measured back from the newest one, a larger age is older.
    void inOrderMade(Change* changes, int32_t count) const noexcept {
        const uint32_t newest = nextPlace_.load(std::memory_order_relaxed);
        std::sort(changes, changes + count, [newest](const Change& a, const Change& b) {
            return newest - a.place() > newest - b.place();
        });
    }
    // Far more places than changes ever wait at once.
    static constexpr uint32_t kHalfOfPlaces = 0x80000000u;

    std::atomic<uint64_t> slots_[kSlots];
    // The owner's: the change of each slot applied but not yet released (kNoChange: none), read by any
    // thread's unansweredTempoRuleWaiting, and the slots that hold one.
    std::atomic<uint64_t> applied_[kSlots];
    int32_t appliedIndices_[kSlots] = {};
    int32_t appliedCount_ = 0;
    uint64_t lastApplied_[kSlots];  // the owner's
    StepCounts steps_;
    std::atomic<uint32_t> nextPlace_{0};
    ArrivalAnswers arrivalAnswers_;
    std::atomic<uint32_t> fadeRestarts_{0};
    std::atomic<bool> any_{false};
    std::atomic<uint32_t> left_{0};

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "leaving a change must never take a lock");
};

}  // namespace tapestrine::effect
