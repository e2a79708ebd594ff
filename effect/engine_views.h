// EngineViews: what the engine's owner publishes for every other thread, as one set: the engine's
// values (what the rules work on), which of the changes other threads left they hold, and what texts and read-backs show (getParameterInternal of every index, the rate
// and the controller MIDI learn heard), worked out once per publication. A reader whose changes the
// latest set holds reads what it shows; one whose changes it does not hold copies the whole set and
// folds the changes that wait onto its copy (effect/folded_view.h).
//
// The owner (a block's end, its events, a quiet hold as it lets go: the hand-over of the engine
// orders them) publishes; any number of readers on any thread read, and nobody waits for anybody.
// The sets are kept in a few slots, each a sequence lock of relaxed atomic words (its count odd
// while being written); each publication fills the slot after the latest one, so the latest whole
// set stays where readers find it while the next is written, and a reader copies again (from the
// slot that is latest then) only when the owner has finished kSlots - 1 publications meanwhile.
// noexcept, no allocation, no system call; about 11 KB a slot, one member of the effect.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "effect/dsp/engine_state.h"
#include "effect/pending_changes.h"
#include "effect/private_indices.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

constexpr int32_t kShownCount = kLastEffectIndex + 1;
// Beside the indices a set shows: its rate (the one the delay lines are sized for) and the
// controller MIDI learn heard while it is on (128: none).
constexpr int32_t kRateOfView = -2;
constexpr int32_t kHeardCcOfView = -3;

// What a set shows for index (an effect index, kRateOfView or kHeardCcOfView; 0.0 otherwise), from
// the values it was worked out on.
inline float shownValue(const dsp::EngineValues& values, int32_t index) noexcept {
    if (index == kRateOfView) return values.shownRate;
    if (index == kHeardCcOfView) return values.learnedCc;
    return internalValue(values, index);
}

// Everything a set shows, worked out once from its values (shownValue of every index, then of
// kRateOfView and kHeardCcOfView), so that a reader looks each up.
struct Shown {
    static constexpr int32_t kCount = kShownCount + 2;
    float values[kCount];

    void workOut(const dsp::EngineValues& from) noexcept {
        internalValues(from, values);
        values[kShownCount] = shownValue(from, kRateOfView);
        values[kShownCount + 1] = shownValue(from, kHeardCcOfView);
    }
    // Where index stands among them; -1 for one a set does not show.
    static int32_t positionOf(int32_t index) noexcept {
        if (static_cast<uint32_t>(index) < static_cast<uint32_t>(kShownCount)) return index;
        if (index == kRateOfView) return kShownCount;
        if (index == kHeardCcOfView) return kShownCount + 1;
        return -1;
    }
    [[gnu::always_inline]] float at(int32_t index) const noexcept {
        const int32_t position = positionOf(index);
        return position < 0 ? 0.0f : values[position];
    }
};

// A set that holds every change before `held` holds those before `place`: `held` is `place` or comes
// after it (places count up and wrap).
inline bool holdsEverythingBefore(uint32_t held, uint32_t place) noexcept {
    return held - place < 0x80000000u;
}

// Every value of one set, as the editor reads it.
struct ShownSet {
    float values[kShownCount];
    float rate;
};

// One publication, as a reader copies it whole.
struct EngineView {
    dsp::EngineValues values;
    Shown shown;
    // Which of the changes other threads left the values hold.
    PendingChanges::Held held;
    // Counts the owner's publications from 1; 0: none yet.
    uint32_t generation = 0;
};

// What a test sees of a publication: midway through it, on the owner's thread, once the slot's shown
// values are written and before the engine's values are. The product installs none.
class PublishWatch {
public:
    virtual ~PublishWatch() = default;
    virtual void midway() noexcept = 0;
};

class EngineViews {
public:
    EngineViews() noexcept = default;
    EngineViews(const EngineViews&) = delete;
    EngineViews& operator=(const EngineViews&) = delete;

    // The owner: its values, and what it applied of the pending changes.
    void publish(const dsp::EngineValues& values, const PendingChanges::Held& held) noexcept {
        uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
        if (generation == 0) generation = 1;  // 0 stands for none
        Slot& slot = slots_[(latest_.load(std::memory_order_relaxed) + 1) % kSlots];
        const uint32_t count = slot.sequence.load(std::memory_order_relaxed);
        slot.sequence.store(count + 1, std::memory_order_relaxed);
        // The odd count before any word: a reader that meets a new word finds the count changed.
        std::atomic_thread_fence(std::memory_order_release);
        Shown shown;
        shown.workOut(values);
        for (int32_t k = 0; k < Shown::kCount; ++k) slot.shown[k].store(shown.values[k], std::memory_order_relaxed);
        slot.generation.store(generation, std::memory_order_relaxed);
        slot.heldPlace.store(held.place, std::memory_order_relaxed);
        if (PublishWatch* watch = watch_.load(std::memory_order_relaxed)) watch->midway();
        storeWords(slot.values, &values);
        storeWords(slot.heldCounts, &held);
        // The changes past the journal held, only where the slot holds others (mostly they stay).
        if (slot.pastTakes != held.pastTakes) storeWords(slot.heldPast, held.pastJournal);
        slot.pastTakes = held.pastTakes;
        // Even again, and then the latest: a reader that finds the slot finds it whole.
        slot.sequence.store(count + 2, std::memory_order_release);
        latest_.store(static_cast<int>(&slot - slots_), std::memory_order_release);
        generation_.store(generation, std::memory_order_release);
        heldPlace_.store(held.place, std::memory_order_relaxed);
    }

    // ---- Any thread ----
    // `count` values of the latest whole set (see shownValue); answers the place before which that set
    // holds every change.
    uint32_t read(const int32_t* indices, int32_t count, float* out) const noexcept {
        return readWhole([&](const Slot& slot) {
            for (int32_t i = 0; i < count; ++i) out[i] = shownOf(slot, indices[i]);
        });
    }
    uint32_t read(int32_t index, float& out) const noexcept { return read(&index, 1, &out); }
    uint32_t read(ShownSet& out) const noexcept {
        return readWhole([&](const Slot& slot) {
            for (int32_t k = 0; k < kShownCount; ++k) out.values[k] = slot.shown[k].load(std::memory_order_relaxed);
            out.rate = slot.shown[Shown::positionOf(kRateOfView)].load(std::memory_order_relaxed);
        });
    }
    // The latest whole set, for a reader's copy: its values, which changes they hold, and, as asked,
    // the changes past the journal they hold (wanted(held) on the counts held; see
    // PendingChanges::Held). What it shows is worked out from the values (Shown::workOut).
    template <typename PastWanted>
    void copyLatest(EngineView& out, PastWanted&& pastWanted) const noexcept {
        readWhole([&](const Slot& slot) {
            loadWords(slot.values, &out.values);
            loadWords(slot.heldCounts, &out.held);
            if (pastWanted(out.held)) loadWords(slot.heldPast, out.held.pastJournal);
            out.generation = slot.generation.load(std::memory_order_relaxed);
        });
    }
    // The place before which the latest set holds every change, and its generation (0: none yet):
    // hints, for a reader deciding whether to read the set or its own copy.
    uint32_t heldPlace() const noexcept { return heldPlace_.load(std::memory_order_relaxed); }
    uint32_t generation() const noexcept { return generation_.load(std::memory_order_acquire); }

    // Tests only (nullptr ends it).
    void watchForTesting(PublishWatch* watch) noexcept { watch_.store(watch, std::memory_order_relaxed); }

private:
    // Slots a reader may be copying from while the owner fills another.
    static constexpr int kSlots = 4;

    // The counts of what a set holds: every field of PendingChanges::Held before its changes past the
    // journal, which a reader copies only in the rare turns that have any.
    static constexpr size_t kHeldCountsBytes = offsetof(PendingChanges::Held, pastJournal);
    static constexpr size_t kValuesWords = sizeof(dsp::EngineValues) / 8;
    static constexpr size_t kHeldCountsWords = kHeldCountsBytes / 8;

    struct Slot {
        std::atomic<uint32_t> sequence;  // odd while being written
        std::atomic<uint32_t> generation;
        std::atomic<uint32_t> heldPlace;
        std::atomic<float> shown[Shown::kCount];
        std::atomic<uint64_t> values[kValuesWords];
        std::atomic<uint64_t> heldCounts[kHeldCountsWords];
        std::atomic<uint64_t> heldPast[PendingChanges::kSlots];
        uint32_t pastTakes = 0;  // which take past the journal heldPast is of (the owner's alone)
    };

    // An object's bytes as atomic words and back, N words of them: a reader may copy while the owner
    // writes, and only whole words of one set are kept (the sequence says which).
    template <size_t N>
    static void storeWords(std::atomic<uint64_t> (&words)[N], const void* object) noexcept {
        const auto* from = static_cast<const unsigned char*>(object);
#pragma GCC unroll 8
        for (size_t w = 0; w < N; ++w) {
            uint64_t word;
            std::memcpy(&word, from + 8 * w, 8);
            words[w].store(word, std::memory_order_relaxed);
        }
    }
    template <size_t N>
    static void loadWords(const std::atomic<uint64_t> (&words)[N], void* object) noexcept {
        auto* to = static_cast<unsigned char*>(object);
#pragma GCC unroll 8
        for (size_t w = 0; w < N; ++w) {
            const uint64_t word = words[w].load(std::memory_order_relaxed);
            std::memcpy(to + 8 * w, &word, 8);
        }
    }

    static float shownOf(const Slot& slot, int32_t index) noexcept {
        const int32_t position = Shown::positionOf(index);
        return position < 0 ? 0.0f : slot.shown[position].load(std::memory_order_relaxed);
    }

    // Copies what copy(slot) reads from the latest whole set; answers that set's held place.
    template <typename Copy>
    uint32_t readWhole(Copy&& copy) const noexcept {
        for (;;) {
            const Slot& slot = slots_[latest_.load(std::memory_order_acquire)];
            const uint32_t before = slot.sequence.load(std::memory_order_acquire);
            // Odd: the owner has lapped the slots since and fills this one again; the latest is another.
            if ((before & 1u) != 0) continue;
            copy(slot);
            const uint32_t held = slot.heldPlace.load(std::memory_order_relaxed);
            // The words before the second look at the count: a copy that met a newer word sees it changed.
            std::atomic_thread_fence(std::memory_order_acquire);
            if (slot.sequence.load(std::memory_order_relaxed) == before) return held;
        }
    }

    static_assert(std::is_trivially_copyable_v<dsp::EngineValues> && std::is_trivially_copyable_v<PendingChanges::Held>,
                  "copied as bytes");
    static_assert(sizeof(dsp::EngineValues) % 8 == 0 && kHeldCountsBytes % 8 == 0, "copied as whole words");

    Slot slots_[kSlots]{};        // all zero: the set before the first publication
    std::atomic<int> latest_{0};  // the slot holding the latest publication (an all-zero set at first)
    std::atomic<uint32_t> generation_{0};
    std::atomic<uint32_t> heldPlace_{0};
    std::atomic<PublishWatch*> watch_{nullptr};
};

}  // namespace tapestrine::effect
