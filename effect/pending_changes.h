// PendingChanges: parameter changes that wait for the engine's owner, and the taps whose fade waits to
// restart: those of host and GUI threads once the host has resumed (while blocks run, before the first
// block, while processing counts as paused), while another thread holds the engine or while a stalled
// block keeps it, and learned controllers that arrived while a host or GUI thread held the engine. The
// owner takes them: the next block start, or a quiet hold of the engine gate (effect/engine_gate.h).
// A reader's view (effect/folded_view.h) walks them where they are, without taking them, also
// those the owner has taken but not yet published.
//
// Every change is kept whole, in the order made, in the journal (effect/change_journal.h), and the
// owner applies each one in that order: coupled parameters, whose rules change each other, end as with
// every change applied at once as it arrived, also where one index is set twice. Only when more changes
// wait for one owner than the journal holds do the later ones (all of them, until the owner has taken
// those) wait as the latest change of their index ("past the journal"), taken in the order of those
// latest changes after the journal's; a step command's
// steps past the journal all count (effect/step_counts.h), and such a TimeMode or Tempo change keeps the
// host's tempo its maker asked (effect/arrival_answers.h), as a journal entry does.
//
// Readers see a change only through the journal (or, past it, the latest change of its index): a
// reader's view folds the changes in (effect/folded_view.h), so a change reads back with everything
// its rules derive, and never before its entry is written whole. Each word past the journal holds the
// value and the place of the change among all changes, so a reader never pairs a value with another
// change's place.
//
// Any thread leaves; the owner takes. The flag is raised after a change is stored and lowered before
// the owner looks, so a change left during a take is found by that take or the next. A walk that must
// not wait (a reader's) seals a journal entry still being left (effect/change_journal.h): its maker
// then leaves the change again, after the walk. Lock-free, allocation-free; one member of the effect.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "effect/arrival_answers.h"
#include "effect/change_journal.h"
#include "effect/host_tempo.h"
#include "effect/private_indices.h"
#include "effect/step_counts.h"
#include "platform/os/float_word.h"

namespace tapestrine::effect {

// What a test sees of a change being left: between its claim of a journal entry and the entry
// written whole, on the leaving thread, where a host's thread may be preempted. The product installs
// none.
class LeaveWatch {
public:
    virtual ~LeaveWatch() = default;
    virtual void claimed(int32_t index, float value) noexcept = 0;
};

class PendingChanges {
public:
    static constexpr int32_t kSlots = kLastEffectIndex + 1;

    // A change past the journal: the value, and its place among all changes.
    struct Change {
        int32_t index;
        uint64_t word;
        float value() const noexcept { return os::floatOfWord(word); }
        uint32_t place() const noexcept { return os::numberOfWord(word); }
    };
    // No change: an index with none past the journal, or an owner that has applied none of its
    // index. No change packs to this word: its value half is a NaN, which is never left.
    static constexpr uint64_t kNoChange = ~uint64_t{0};

    // One change as an owner takes it: from the journal (at `position`) or past it, with the host's
    // tempo its maker asked where it asked (`answered`).
    struct Taken {
        Change change;
        HostTempoAnswer arrival;
        bool answered = false;
        bool pastJournal = false;
        uint32_t position = 0;
    };

    // What an owner has applied, for a copy of its values: every journal position before `journal`,
    // the change past the journal it applied last of each index (kNoChange: none), and how many steps
    // past the journal of each step command.
    struct Held {
        uint32_t journal = 0;
        uint32_t steps[kStepCommandCount] = {};
        // Every change that stands before this place among all changes (heldBefore).
        uint32_t place = 0;
        // pastSettled then: a copy whose count pastStoredSoFar still equals holds every change past
        // the journal (pastJournal is then not needed).
        uint32_t pastSettled = 0;
        // Counts the owner's takes past the journal: pastJournal changes only with it (0: never copied).
        uint32_t pastTakes = 0;
        uint64_t pastJournal[kSlots];
    };

    // How a walk over the waiting changes ended: the journal position after the last entry visited,
    // the journal as the walk found it when it began (`end`: every change claimed before it stands
    // before end.place), and whether it visited every entry before `end`.
    struct Walked {
        uint32_t position = 0;
        ChangeJournal::Ticket end;
        bool reachedEnd = false;
        // With `storedBefore`, how many changes past the journal were stored when the caller read its
        // list of them (pastStoredSoFar, before pastJournal): the walk applied, or found applied, every
        // change that stands before end.place, past the journal too.
        bool wholeUpTo(uint32_t storedBefore) const noexcept {
            return reachedEnd && ChangeJournal::pastClaims(end) == storedBefore;
        }
    };

    PendingChanges() noexcept {
        for (auto& word : past_) word.store(kNoChange, std::memory_order_relaxed);
        for (auto& word : taken_) word.store(kNoChange, std::memory_order_relaxed);
    }
    PendingChanges(const PendingChanges&) = delete;
    PendingChanges& operator=(const PendingChanges&) = delete;

    // The value waits for the next turn at the rules; indices outside the effect's are ignored. A
    // TimeMode or Tempo change keeps the host's tempo as its maker asked it (`asked`; none when it
    // could not ask), for its rules whoever applies it.
    void leave(int32_t index, float value, const HostTempoAnswer* asked = nullptr) noexcept {
        if (index < 0 || index >= kSlots || std::isnan(value)) return;
        ChangeJournal::Ticket ticket = journal_.claim();
        uint64_t word = os::packFloatWord(value, ticket.place);
        while (ticket.journaled) {
            if (LeaveWatch* watch = watch_.load(std::memory_order_relaxed)) watch->claimed(index, value);
            ChangeJournal::Entry entry;
            entry.index = index;
            entry.word = word;
            if (asked) entry.arrival = *asked;
            const bool unansweredEntry = unanswered(entry);
            if (unansweredEntry) unansweredInJournal_.fetch_add(1, std::memory_order_relaxed);
            if (journal_.write(ticket.position, entry)) break;
            // A walk that could not wait sealed the entry before it was whole: left again, later.
            if (unansweredEntry) unansweredInJournal_.fetch_sub(1, std::memory_order_relaxed);
            ticket = journal_.claim();
            word = os::packFloatWord(value, ticket.place);
        }
        if (!ticket.journaled) {
            arrivalAnswers_.keep(index, ticket.place, asked);
            steps_.leaving(index);
            storeNewest(past_[index], word);
            pastAny_.store(true, std::memory_order_seq_cst);
            // Counted last: an owner that reads the count finds the change and the flag.
            pastStored_.fetch_add(1, std::memory_order_release);
        }
        any_.store(true, std::memory_order_seq_cst);
        left_.fetch_add(1, std::memory_order_seq_cst);
    }

    // The fade of tap 0..31's bit restarts from silence (bits past the taps are ignored).
    void leaveFadeRestarts(uint32_t taps) noexcept {
        fadeRestarts_.fetch_or(taps, std::memory_order_relaxed);
        any_.store(true, std::memory_order_seq_cst);
    }

    bool waiting() const noexcept { return any_.load(std::memory_order_seq_cst); }
    // How many changes have been left so far, each counted once it is stored, or once sealed (any
    // thread): a reader that read this count first finds every change it counts.
    uint32_t leftSoFar() const noexcept { return left_.load(std::memory_order_seq_cst); }
    // A TimeMode or Tempo change waits without the host's tempo of its arrival (its maker could not
    // ask): its rules take the owner's answer (any thread; a hint that may be out of date by the time
    // it is used).
    bool unansweredTempoRuleWaiting() const noexcept {
        if (unansweredInJournal_.load(std::memory_order_relaxed) != 0) return true;
        HostTempoAnswer ignored;
        for (const int32_t index : kRulesReadingHostTempo) {
            const uint64_t word = past_[index].load(std::memory_order_acquire);
            if (word != kNoChange && word != taken_[index].load(std::memory_order_relaxed) &&
                !arrivalAnswers_.answerOf(index, os::numberOfWord(word), ignored))
                return true;
        }
        return false;
    }
    // Where the next change left will stand among all changes (any thread): every change left
    // before the call stands before it.
    uint32_t nextPlace() const noexcept { return journal_.next().place; }
    // ---- What a walk over the waiting changes reads (the owner, and readers on any thread) ----
    // The latest changes past the journal that `held` (kSlots words: the change past the journal an
    // owner had applied last of each index, Held::pastJournal; null: none) does not hold, in the order
    // they were made, into changes (kSlots of them); answers how many. A change the owner has taken
    // since stays among them: a copy of values older than its take has yet to apply it.
    int32_t pastJournal(Change* changes, const uint64_t* held) const noexcept {
        return pastJournalNotIn(changes, [held](int32_t k) { return held ? held[k] : kNoChange; });
    }
    // The changes an owner takes from journal position `from` on, in the order it applies them: each
    // journal entry written whole so far, and the changes `past` (`count` of them, in the order made,
    // as pastJournal gives them) among them by place; those past the journal made after the last
    // journal entry only once every entry made before the walk began is taken. Calls visit(taken) for
    // each; answers the journal position after the last entry visited. An entry not yet written whole
    // ends the walk (the owner's: it waits for the next take).
    template <typename Visit>
    Walked walk(uint32_t from, const Change* past, int32_t count, Visit&& visit) const noexcept {
        return walkJournal(from, past, count, visit, [](uint32_t) { return ChangeJournal::Found::kNotWritten; });
    }
    // walk, for a walker that never waits (a reader's): an entry not yet written whole is sealed and
    // passed over, so that the walk ends only where the journal ends (or where the owner has freed and
    // reused what it has not read).
    template <typename Visit>
    Walked walkSealing(uint32_t from, const Change* past, int32_t count, Visit&& visit) noexcept {
        return walkJournal(from, past, count, visit, [this](uint32_t position) {
            bool sealedHere = false;
            const ChangeJournal::Found found = journal_.seal(position, sealedHere);
            // The seal ends the claim: counted as its maker counts a change it left.
            if (sealedHere) left_.fetch_add(1, std::memory_order_seq_cst);
            return found;
        });
    }
    // How many changes past the journal have been stored so far (any thread): read before a list of
    // them (pastJournal), for Walked::wholeUpTo.
    uint32_t pastStoredSoFar() const noexcept { return pastStored_.load(std::memory_order_acquire); }
    // The owner: every change that stands before this place has been applied (or replaced by a newer
    // one of its index that has), as of its last take that found them all.
    uint32_t heldBefore() const noexcept { return heldBefore_; }
    // A step command past the journal stands for every step left past it since `applied` of them
    // (how many a copy of the engine's values holds) and since its delay was last set outright.
    uint32_t stepsSince(int32_t stepCommand, uint32_t applied) const noexcept {
        return steps_.since(stepCommand, applied);
    }
    // Every journal position before it has been taken and what the owner did published (any thread).
    uint32_t takenThrough() const noexcept { return journal_.freed(); }
    // How many of the changes claimed past the journal the owner has taken, all of them up to this
    // count (any thread; equal to pastStoredSoFar when none waits past the journal).
    uint32_t pastSettled() const noexcept { return journal_.settledPast(); }
    // The owner: what it has applied (for a copy of its values), into the Held it copied into last:
    // the changes past the journal only where a take past the journal came since.
    void copyHeld(Held& held) const noexcept {
        held.journal = takenPosition_;
        held.place = heldBefore_;
        held.pastSettled = pastSettled();
        if (held.pastTakes != pastTakes_) {
            for (int32_t k = 0; k < kSlots; ++k) held.pastJournal[k] = taken_[k].load(std::memory_order_relaxed);
            held.pastTakes = pastTakes_;
        }
        steps_.copyApplied(held.steps);
    }

    // Every waiting change, once, through apply(index, value, arrival), in the order of walk (arrival:
    // the host's tempo its maker asked, or null), a step command past the journal once for every step
    // left since the last take; then the waiting fade restarts, once, through restart(taps). What is
    // left meanwhile waits for the next take. The owner only; answers whether it applied any change or
    // passed a sealed entry (either way it has journal positions to free once it publishes).
    template <typename Apply, typename Restart>
    bool take(Apply&& apply, Restart&& restart) noexcept {
        if (!any_.exchange(false, std::memory_order_acquire)) return false;
        const uint32_t stored = pastStored_.load(std::memory_order_acquire);
        Change past[kSlots];
        int32_t count = 0;
        if (pastAny_.exchange(false, std::memory_order_acquire)) {
            count = pastJournalNotIn(past, [this](int32_t k) { return taken_[k].load(std::memory_order_relaxed); });
            // The look holds each index past the journal at its latest only when every change claimed
            // past it so far had been stored before it began; else one still being stored may stand
            // before those it found: none this time.
            if (ChangeJournal::pastClaims(journal_.next()) != stored) count = 0;
        }
        int32_t takenPast = 0;
        bool applied = false;
        const Walked walked = walk(takenPosition_, past, count, [&](const Taken& taken) {
            const int32_t k = taken.change.index;
            const uint32_t times = taken.pastJournal && isStepCommand(k) ? steps_.take(k) : 1;
            for (uint32_t t = 0; t < times; ++t)
                apply(k, taken.change.value(), taken.answered ? &taken.arrival : nullptr);
            if (taken.pastJournal) {
                ++takenPast;
                taken_[k].store(taken.change.word, std::memory_order_relaxed);
            } else if (unanswered(taken)) {
                unansweredInJournal_.fetch_sub(1, std::memory_order_relaxed);
            }
            applied = true;
        });
        if (takenPast != 0) ++pastTakes_;
        // Freed once what the owner did is published (releaseTaken): until then a reader's view that
        // starts from the owner's last publication still finds every entry taken since.
        const bool walkedAny = walked.position != takenPosition_;
        takenPosition_ = walked.position;
        // Every change past the journal is taken once each one claimed so far was stored before this
        // take looked (stored) and all of those are taken; then the journal takes changes again.
        const bool allPastTaken = takenPast == count && ChangeJournal::pastClaims(journal_.next()) == stored;
        if (allPastTaken) {
            journal_.settlePast(stored);
            if (walked.wholeUpTo(stored)) heldBefore_ = walked.end.place;
        } else {
            // Made after the journal's last entry while earlier entries were still being written, or
            // still being stored: next time.
            pastAny_.store(true, std::memory_order_seq_cst);
            any_.store(true, std::memory_order_seq_cst);
        }
        const uint32_t taps = fadeRestarts_.exchange(0, std::memory_order_relaxed);
        if (taps != 0) restart(taps);
        return applied || walkedAny;
    }

    // The owner, once it has published what its rules changed: the journal positions it took may be
    // claimed again.
    void releaseTaken() noexcept {
        // Up to a sealed entry whose maker has not yet come back to it: its cell waits for that.
        const uint32_t freed = journal_.freed();
        if (freed != takenPosition_) journal_.free(journal_.acknowledgedUpTo(freed, takenPosition_));
    }

    // Tests only (nullptr ends it).
    void watchForTesting(LeaveWatch* watch) noexcept { watch_.store(watch, std::memory_order_release); }

    // Places count up and wrap: `a` stands before `b` when b is less than half the places after it.
    static bool isBefore(uint32_t a, uint32_t b) noexcept { return b - a - 1u < kHalfOfPlaces; }

private:
    static constexpr uint32_t kHalfOfPlaces = 0x80000000u;

    // A word that only a newer change replaces, whichever of two threads stores last.
    static void storeNewest(std::atomic<uint64_t>& slot, uint64_t word) noexcept {
        uint64_t current = slot.load(std::memory_order_relaxed);
        while (current == kNoChange || isBefore(os::numberOfWord(current), os::numberOfWord(word))) {
            if (slot.compare_exchange_weak(current, word, std::memory_order_release, std::memory_order_relaxed)) return;
        }
    }

    static bool unanswered(const ChangeJournal::Entry& entry) noexcept {
        return ruleReadsHostTempo(entry.index) && entry.arrival.asked != HostTempoAnswer::Asked::kYes;
    }
    static bool unanswered(const Taken& taken) noexcept {
        return ruleReadsHostTempo(taken.change.index) && !taken.answered;
    }

    // A walk over the journal from `from` (see walk); unwritten(position) answers what a walker that
    // found an entry not yet written makes of it.
    template <typename Visit, typename Unwritten>
    Walked walkJournal(uint32_t from, const Change* past, int32_t count, Visit& visit,
                       Unwritten&& unwritten) const noexcept {
        const ChangeJournal::Ticket end = journal_.next();
        int32_t next = 0;
        uint32_t position = from;
        for (; position != end.position; ++position) {
            ChangeJournal::Entry entry;
            ChangeJournal::Found found = journal_.read(position, entry);
            if (found == ChangeJournal::Found::kNotWritten) {
                found = unwritten(position);
                if (found == ChangeJournal::Found::kWritten) found = journal_.read(position, entry);
            }
            if (found == ChangeJournal::Found::kSealed) continue;
            if (found != ChangeJournal::Found::kWritten) break;
            while (next < count && isBefore(past[next].place(), entry.place())) visit(pastTaken(past[next++]));
            Taken taken;
            taken.change = {entry.index, entry.word};
            taken.arrival = entry.arrival;
            taken.answered = entry.arrival.asked == HostTempoAnswer::Asked::kYes;
            taken.position = position;
            visit(taken);
        }
        if (position == end.position)
            while (next < count && isBefore(past[next].place(), end.place)) visit(pastTaken(past[next++]));
        return {position, end, position == end.position};
    }

    // The latest changes past the journal other than heldOf(index) of theirs, in the order made.
    template <typename HeldOf>
    int32_t pastJournalNotIn(Change* changes, HeldOf&& heldOf) const noexcept {
        int32_t count = 0;
        for (int32_t k = 0; k < kSlots; ++k) {
            const uint64_t word = past_[k].load(std::memory_order_acquire);
            if (word != kNoChange && heldOf(k) != word) changes[count++] = {k, word};
        }
        std::sort(changes, changes + count,
                  [](const Change& a, const Change& b) { return isBefore(a.place(), b.place()); });
        return count;
    }

    Taken pastTaken(const Change& change) const noexcept {
        Taken taken;
        taken.change = change;
        taken.answered = arrivalAnswers_.answerOf(change.index, change.place(), taken.arrival);
        taken.pastJournal = true;
        return taken;
    }

    ChangeJournal journal_;
    // The latest change of each index past the journal (kNoChange: none); it waits while it differs
    // from the one the owner took last (taken_), and stays after it is taken.
    std::atomic<uint64_t> past_[kSlots];
    std::atomic<bool> pastAny_{false};
    // How many changes past the journal have been stored (counting up and wrapping).
    std::atomic<uint32_t> pastStored_{0};
    // The owner's: where its next take starts in the journal, its last change past the journal of
    // each index (which other threads read), and the place before which it has applied every change.
    uint32_t takenPosition_ = 0;
    std::atomic<uint64_t> taken_[kSlots];
    uint32_t pastTakes_ = 1;  // the owner's; a Held not yet copied into has 0
    uint32_t heldBefore_ = 0;
    StepCounts steps_;
    ArrivalAnswers arrivalAnswers_;
    // TimeMode and Tempo changes in the journal, not yet taken, whose maker could not ask the host.
    std::atomic<uint32_t> unansweredInJournal_{0};
    std::atomic<uint32_t> fadeRestarts_{0};
    std::atomic<bool> any_{false};
    std::atomic<uint32_t> left_{0};
    std::atomic<LeaveWatch*> watch_{nullptr};

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "leaving a change must never take a lock");
    static_assert(kSlots <= 0xffff, "the journal keeps an index in 16 bits");
};

}  // namespace tapestrine::effect
