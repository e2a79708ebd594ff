// ChangeJournal: the parameter changes other threads leave for the engine's owner, each kept whole and
// in the order they were made, so that the owner applies every one of them (an index set twice with a
// coupled change between ends as with each change applied at once), and a reader's view of the
// changes that wait (effect/folded_view.h) works out the same sequence without taking it.
//
// A bounded ring. Every change takes a ticket: its place among all changes (what saves and read-backs
// order by) and, while the ring has room, a position in it; a full ring gives the change no position
// (the pending changes keep it as the latest of its index), and so it gives every change after it
// until the owner has taken each change past the ring (settlePast): a change past the ring is still
// being stored for a while after its claim, and no entry of the ring may be taken before it. Place
// and position come from one atomic word, so the ring holds the changes in the order of their places.
// Any thread claims and writes its own cell; the owner reads cells in order and frees them once what
// it applied is published; any other thread may read a cell (a check on each side of the read tells
// whether it was reused meanwhile).
//
// A claim is written in two steps, and its claimant may be preempted between them. A reader that
// needs the changes after it never waits for that: it seals the cell, which then stands for no
// change, and the claimant, finding its cell sealed, acknowledges the seal and leaves its change
// again with a later place (its call had not returned: the change comes after the reader's look, as
// if made a moment later). A sealed cell is freed only once acknowledged, so a claimant that wakes
// late never writes into the cell's next position. A cell's tag says which position it holds and
// whether that is being written, written or sealed (and whether the seal was acknowledged).
//
// Lock-free: a claim is a compare-and-swap loop that never waits for another thread, and so is a seal;
// nothing allocates. One member of PendingChanges.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "effect/host_tempo.h"

namespace tapestrine::effect {

class ChangeJournal {
public:
    // Changes one owner's turn can take in order; beyond them, each index waits at its latest value.
    static constexpr uint32_t kCapacity = 1024;

    // A change as the ring keeps it: the index, the change's word (value and place, as the pending
    // changes pack it) and the host's tempo its maker asked (asked == kNo: none).
    struct Entry {
        int32_t index = 0;
        uint64_t word = 0;
        HostTempoAnswer arrival;
        uint32_t place() const noexcept { return static_cast<uint32_t>(word); }
    };

    // A change's ticket: its place, and its position in the ring when it has one.
    struct Ticket {
        uint32_t place = 0;
        uint32_t position = 0;  // the next position, when the change has none
        bool journaled = false;
    };

    ChangeJournal() noexcept {
        for (uint32_t i = 0; i < kCapacity; ++i) cells_[i].tag.store(kEmpty, std::memory_order_relaxed);
    }
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Any thread: the next place, and a position while the ring has room.
    Ticket claim() noexcept {
        uint64_t current = counter_.load(std::memory_order_relaxed);
        for (;;) {
            const Ticket next = ticketOf(current);
            const bool room = next.position - freed_.load(std::memory_order_acquire) < kCapacity &&
                              pastClaims(next) == settledPast_.load(std::memory_order_acquire);
            const uint64_t claimed = current + kOnePlace + (room ? 1u : 0u);
            if (counter_.compare_exchange_weak(current, claimed, std::memory_order_acq_rel, std::memory_order_relaxed))
                return {next.place, next.position, room};
        }
    }

    // Any thread: the place and position the next claim would take.
    Ticket next() const noexcept { return ticketOf(counter_.load(std::memory_order_acquire)); }
    // How many claims before `ticket` got no position (counting up and wrapping, as places do).
    static uint32_t pastClaims(const Ticket& ticket) noexcept { return ticket.place - ticket.position; }

    // The claimant of `position`: its change, whole once the tag says written. False when a reader
    // sealed the cell first: the change was not left, and its claimant leaves it again.
    bool write(uint32_t position, const Entry& entry) noexcept {
        Cell& cell = cells_[position % kCapacity];
        // Marked as being written first: a reader of the cell's earlier position that meets the new
        // content (the fence orders the mark before it) then finds the tag changed.
        // Only a reader's seal changes the tag of a claimed position meanwhile: a failed exchange means one.
        uint64_t tag = cell.tag.load(std::memory_order_relaxed);
        if (tag == sealedTag(position) ||
            !cell.tag.compare_exchange_strong(tag, writingTag(position), std::memory_order_relaxed))
            return acknowledgeSeal(cell, position);
        std::atomic_thread_fence(std::memory_order_release);
        cell.word.store(entry.word, std::memory_order_relaxed);
        cell.extra.store(extraOf(entry), std::memory_order_relaxed);
        uint64_t writing = writingTag(position);
        if (cell.tag.compare_exchange_strong(writing, tagOf(position), std::memory_order_release,
                                             std::memory_order_relaxed))
            return true;
        return acknowledgeSeal(cell, position);
    }

    // What a reader finds at a claimed position.
    enum class Found : uint8_t {
        kWritten,     // the change, whole
        kSealed,      // no change: a reader sealed it before its claimant wrote it
        kNotWritten,  // its claimant has not written it yet
        kReused,      // freed, and claimed again since (a reader that fell behind the owner)
    };
    // The change at claimed `position` when it is written whole; for a reader that is not the owner,
    // the cell may have been freed and reused meanwhile.
    Found read(uint32_t position, Entry& entry) const noexcept {
        const Cell& cell = cells_[position % kCapacity];
        const uint64_t tag = cell.tag.load(std::memory_order_acquire);
        if (tag != tagOf(position)) return stateOf(tag, position);
        const uint64_t word = cell.word.load(std::memory_order_relaxed);
        const uint64_t extra = cell.extra.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (cell.tag.load(std::memory_order_relaxed) != tag) return Found::kReused;
        entry = entryOf(word, extra);
        return Found::kWritten;
    }

    // A reader that needs the changes after claimed `position` and found it not written seals it, unless
    // its claimant has written it meanwhile: answers what the cell then holds (kWritten: read it
    // again), never kNotWritten; `sealedHere` when this call sealed it (the claim then ends here). A few
    // tries at most: each failed one means the claimant took a step, and it takes two.
    Found seal(uint32_t position, bool& sealedHere) noexcept {
        Cell& cell = cells_[position % kCapacity];
        // Counted before the seal, so an owner that sees the seal sees it counted.
        unacknowledged_.fetch_add(1, std::memory_order_seq_cst);
        uint64_t tag = cell.tag.load(std::memory_order_acquire);
        sealedHere = false;
        for (;;) {
            const Found found = stateOf(tag, position);
            if (found != Found::kNotWritten) {
                unacknowledged_.fetch_sub(1, std::memory_order_relaxed);
                return found;
            }
            if (cell.tag.compare_exchange_weak(tag, sealedTag(position), std::memory_order_acq_rel,
                                               std::memory_order_acquire)) {
                sealedHere = true;
                return Found::kSealed;
            }
        }
    }

    // The owner, before it frees: the first position from `from` up to `to` whose seal its claimant has
    // not yet acknowledged (its cell must not be claimed again yet), else `to`.
    uint32_t acknowledgedUpTo(uint32_t from, uint32_t to) const noexcept {
        // Mostly no seal waits for its claimant: nothing to look for.
        if (unacknowledged_.load(std::memory_order_acquire) == 0) return to;
        for (uint32_t position = from; position != to; ++position) {
            if (cells_[position % kCapacity].tag.load(std::memory_order_acquire) == sealedTag(position))
                return position;
        }
        return to;
    }

    // The owner: every position before `position` is applied and published; their cells may be claimed
    // again.
    void free(uint32_t position) noexcept { freed_.store(position, std::memory_order_release); }
    uint32_t freed() const noexcept { return freed_.load(std::memory_order_acquire); }
    // How many claims past the ring the owner has taken, all of those before them too (any thread).
    uint32_t settledPast() const noexcept { return settledPast_.load(std::memory_order_acquire); }
    // The owner: the first `count` claims past the ring are all taken; claims may take positions again.
    void settlePast(uint32_t count) noexcept {
        if (settledPast_.load(std::memory_order_relaxed) != count) settledPast_.store(count, std::memory_order_release);
    }

private:
    // The counter: the next place in the high half, the next position in the low half (both wrap).
    static constexpr uint64_t kOnePlace = uint64_t{1} << 32;
    // A cell's tag: the position it holds, plus one (written whole), with a mark while it is being
    // written or once sealed; 0 while it never held one.
    static constexpr uint64_t kEmpty = 0;
    static constexpr uint64_t kPositionBits = (uint64_t{1} << 33) - 1;
    static constexpr uint64_t kWriting = uint64_t{1} << 40;
    static constexpr uint64_t kSealed = uint64_t{1} << 41;
    static constexpr uint64_t kAcknowledged = uint64_t{1} << 42;
    static uint64_t tagOf(uint32_t position) noexcept { return uint64_t{position} + 1; }
    static uint64_t writingTag(uint32_t position) noexcept { return tagOf(position) | kWriting; }
    static uint64_t sealedTag(uint32_t position) noexcept { return tagOf(position) | kSealed; }
    static uint64_t acknowledgedTag(uint32_t position) noexcept { return sealedTag(position) | kAcknowledged; }

    // What a tag says of claimed `position`: written or sealed for it, held for a later position
    // (reused), or anything earlier (not written yet: the cell's earlier position, or none).
    static Found stateOf(uint64_t tag, uint32_t position) noexcept {
        if (tag == tagOf(position)) return Found::kWritten;
        if (tag == sealedTag(position) || tag == acknowledgedTag(position)) return Found::kSealed;
        if (tag == kEmpty) return Found::kNotWritten;
        const auto held = static_cast<uint32_t>((tag & kPositionBits) - 1);
        // Positions count up and wrap: one less than half of them ahead is later.
        return held - position - 1u < 0x80000000u ? Found::kReused : Found::kNotWritten;
    }

    static Ticket ticketOf(uint64_t counter) noexcept {
        return {static_cast<uint32_t>(counter >> 32), static_cast<uint32_t>(counter), false};
    }

    // The extra word: the tempo's bits (low half), the index, whether asked and reported.
    static constexpr uint64_t kAsked = uint64_t{1} << 62;
    static constexpr uint64_t kReported = uint64_t{1} << 61;
    static constexpr uint64_t kRefused = uint64_t{1} << 60;
    static uint64_t extraOf(const Entry& entry) noexcept {
        uint32_t bits = 0;
        std::memcpy(&bits, &entry.arrival.bpm, sizeof bits);
        uint64_t extra = (uint64_t{static_cast<uint16_t>(entry.index)} << 32) | bits;
        if (entry.arrival.asked == HostTempoAnswer::Asked::kYes) extra |= kAsked;
        if (entry.arrival.asked == HostTempoAnswer::Asked::kRefused) extra |= kRefused;
        if (entry.arrival.reported) extra |= kReported;
        return extra;
    }
    static Entry entryOf(uint64_t word, uint64_t extra) noexcept {
        Entry entry;
        entry.word = word;
        entry.index = static_cast<uint16_t>(extra >> 32);
        const auto bits = static_cast<uint32_t>(extra);
        std::memcpy(&entry.arrival.bpm, &bits, sizeof bits);
        entry.arrival.reported = (extra & kReported) != 0;
        entry.arrival.asked = (extra & kAsked) != 0     ? HostTempoAnswer::Asked::kYes
                              : (extra & kRefused) != 0 ? HostTempoAnswer::Asked::kRefused
                                                        : HostTempoAnswer::Asked::kNo;
        return entry;
    }

    struct Cell {
        std::atomic<uint64_t> tag;
        std::atomic<uint64_t> word;
        std::atomic<uint64_t> extra;
    };
    // The claimant of a sealed cell: done with it (its stores come before; the owner's look at the tag
    // acquires them). Only the claimant changes a sealed tag. Answers false: its change was not left.
    bool acknowledgeSeal(Cell& cell, uint32_t position) noexcept {
        cell.tag.store(acknowledgedTag(position), std::memory_order_release);
        unacknowledged_.fetch_sub(1, std::memory_order_release);
        return false;
    }
    Cell cells_[kCapacity];
    std::atomic<uint64_t> counter_{0};
    std::atomic<uint32_t> freed_{0};
    std::atomic<uint32_t> settledPast_{0};
    // Seals made (or being made) whose claimants have not yet acknowledged them.
    std::atomic<uint32_t> unacknowledged_{0};

    static_assert((kCapacity & (kCapacity - 1)) == 0, "positions wrap: the capacity divides 2^32");
    static_assert(std::atomic<uint64_t>::is_always_lock_free, "a claim must never take a lock");
};

}  // namespace tapestrine::effect
