// EngineViews: what the engine's owner publishes for every other thread, as one set: the engine's
// values (what the rules work on), the current program as stored, which of the changes other threads
// left they hold, and what texts and read-backs show (getParameterInternal of every index, the rate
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
// noexcept, no allocation, no system call; about 12 KB a slot, one member of the effect.
#pragma once

#include <algorithm>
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

// Every value of one set, as the editor reads it.
struct ShownSet {
    float values[kShownCount];
    float rate;
};

// The current program's values as a publication carries them.
struct ProgramValues {
    float values[kNumParams];
};

// One publication, as a reader copies it whole.
struct EngineView {
    dsp::EngineValues values;
    ProgramValues program;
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
    EngineViews() noexcept {
        for (Slot& slot : slots_) {
            slot.sequence.store(0, std::memory_order_relaxed);
            slot.generation.store(0, std::memory_order_relaxed);
            slot.heldPlace.store(0, std::memory_order_relaxed);
            for (auto& v : slot.shown) v.store(0.0f, std::memory_order_relaxed);
            for (auto& w : slot.values) w.store(0, std::memory_order_relaxed);
            for (auto& w : slot.program) w.store(0, std::memory_order_relaxed);
            for (auto& w : slot.held) w.store(0, std::memory_order_relaxed);
        }
    }
    EngineViews(const EngineViews&) = delete;
    EngineViews& operator=(const EngineViews&) = delete;

    // The owner: its values, its current program, what it applied of the pending changes.
    void publish(const dsp::EngineValues& values, const ProgramValues& program,
                 const PendingChanges::Held& held) noexcept {
        uint32_t generation = generation_.load(std::memory_order_relaxed) + 1;
        if (generation == 0) generation = 1;  // 0 stands for none
        Slot& slot = slots_[(latest_.load(std::memory_order_relaxed) + 1) % kSlots];
        const uint32_t count = slot.sequence.load(std::memory_order_relaxed);
        slot.sequence.store(count + 1, std::memory_order_relaxed);
        // The odd count before any word: a reader that meets a new word finds the count changed.
        std::atomic_thread_fence(std::memory_order_release);
        float shown[kShownCount];
        internalValues(values, shown);
        for (int32_t k = 0; k < kShownCount; ++k) slot.shown[k].store(shown[k], std::memory_order_relaxed);
        slot.shown[kRateSlot].store(shownValue(values, kRateOfView), std::memory_order_relaxed);
        slot.shown[kHeardSlot].store(shownValue(values, kHeardCcOfView), std::memory_order_relaxed);
        slot.generation.store(generation, std::memory_order_relaxed);
        slot.heldPlace.store(held.place, std::memory_order_relaxed);
        if (PublishWatch* watch = watch_.load(std::memory_order_relaxed)) watch->midway();
        storeWords(slot.values, values);
        storeWords(slot.program, program);
        storeWords(slot.held, held);
        // Even again, and then the latest: a reader that finds the slot finds it whole.
        slot.sequence.store(count + 2, std::memory_order_release);
        latest_.store(static_cast<int>(&slot - slots_), std::memory_order_release);
        generation_.store(generation, std::memory_order_release);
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
            out.rate = slot.shown[kRateSlot].load(std::memory_order_relaxed);
        });
    }
    // The latest whole set, for a reader's copy.
    void copyLatest(EngineView& out) const noexcept {
        readWhole([&](const Slot& slot) {
            loadWords(slot.values, out.values);
            loadWords(slot.program, out.program);
            loadWords(slot.held, out.held);
            out.generation = slot.generation.load(std::memory_order_relaxed);
        });
    }
    // The place before which the latest set holds every change, and its generation (0: none yet):
    // hints, for a reader deciding whether to read the set or its own copy.
    uint32_t heldPlace() const noexcept {
        return slots_[latest_.load(std::memory_order_acquire)].heldPlace.load(std::memory_order_relaxed);
    }
    uint32_t generation() const noexcept { return generation_.load(std::memory_order_acquire); }

    // Tests only (nullptr ends it).
    void watchForTesting(PublishWatch* watch) noexcept { watch_.store(watch, std::memory_order_relaxed); }

private:
    // Slots a reader may be copying from while the owner fills another.
    static constexpr int kSlots = 4;

    template <typename T>
    static constexpr size_t kWordsOf = (sizeof(T) + 7) / 8;

    // The shown values, then the rate and the controller heard.
    static constexpr int32_t kRateSlot = kShownCount;
    static constexpr int32_t kHeardSlot = kShownCount + 1;

    struct Slot {
        std::atomic<uint32_t> sequence;  // odd while being written
        std::atomic<uint32_t> generation;
        std::atomic<uint32_t> heldPlace;
        std::atomic<float> shown[kShownCount + 2];
        std::atomic<uint64_t> values[kWordsOf<dsp::EngineValues>];
        std::atomic<uint64_t> program[kWordsOf<ProgramValues>];
        std::atomic<uint64_t> held[kWordsOf<PendingChanges::Held>];
    };

    // An object's bytes as atomic words and back: a reader may copy while the owner writes, and only
    // whole words of one set are kept (the sequence says which).
    template <typename T, size_t N>
    static void storeWords(std::atomic<uint64_t> (&words)[N], const T& object) noexcept {
        static_assert(std::is_trivially_copyable_v<T> && N == kWordsOf<T>, "copied as bytes");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
        for (size_t w = 0; w < N; ++w) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + 8 * w, std::min<size_t>(8, sizeof(T) - 8 * w));
            words[w].store(word, std::memory_order_relaxed);
        }
    }
    template <typename T, size_t N>
    static void loadWords(const std::atomic<uint64_t> (&words)[N], T& object) noexcept {
        static_assert(std::is_trivially_copyable_v<T> && N == kWordsOf<T>, "copied as bytes");
        auto* bytes = reinterpret_cast<unsigned char*>(&object);
        for (size_t w = 0; w < N; ++w) {
            const uint64_t word = words[w].load(std::memory_order_relaxed);
            std::memcpy(bytes + 8 * w, &word, std::min<size_t>(8, sizeof(T) - 8 * w));
        }
    }

    static float shownOf(const Slot& slot, int32_t index) noexcept {
        if (static_cast<uint32_t>(index) < static_cast<uint32_t>(kShownCount))
            return slot.shown[index].load(std::memory_order_relaxed);
        if (index == kRateOfView) return slot.shown[kRateSlot].load(std::memory_order_relaxed);
        if (index == kHeardCcOfView) return slot.shown[kHeardSlot].load(std::memory_order_relaxed);
        return 0.0f;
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

    Slot slots_[kSlots];
    std::atomic<int> latest_{0};  // the slot holding the latest publication (an all-zero set at first)
    std::atomic<uint32_t> generation_{0};
    std::atomic<PublishWatch*> watch_{nullptr};
};

}  // namespace tapestrine::effect
