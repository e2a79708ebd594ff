// ShownValues: what texts and read-backs show, as one set: the answer of getParameterInternal for
// every index and the rate the delay lines are sized for. The engine's owner (effect/engine_gate.h)
// publishes it at the end of a block or of its events that changed something, and as a quiet hold
// lets go; texts, read-backs and the editor read it on their own threads, so they never read a
// field a rule or a rate change is writing, and a text that needs several values reads them from
// one set.
//
// Beside the values, the set carries how far it holds the changes other threads left
// (effect/pending_changes.h): every change that stands before `held` among all changes. A reader that
// made changes before it reads knows from it whether the set it copied holds them.
//
// A reader never waits for the writer, not even for one preempted midway through a publication:
// the sets are kept in a few slots, and each publication fills the slot after the latest one, so
// the latest whole set stays where readers find it while the next is written. Each slot carries
// the number of the publication it holds (odd while it is being written); a reader copies the
// latest slot and keeps its copy when the slot still holds that publication, and copies again
// only when the writer has meanwhile finished as many publications as there are slots but one.
// One writer at a time (the engine's owner, or the holder of a preview's copy); any number of
// readers, over relaxed atomics. One member of the effect object per published set; noexcept, no
// allocation, no system call.
#pragma once

#include <atomic>
#include <cstdint>

#include "effect/private_indices.h"

namespace tapestrine::effect {

constexpr int32_t kShownCount = kLastEffectIndex + 1;

// One set, as a reader copies it.
struct ShownSet {
    float values[kShownCount];
    float rate;
};

class ShownValues {
public:
    ShownValues() noexcept {
        for (Slot& slot : slots_) {
            slot.version.store(kUnwritten, std::memory_order_relaxed);
            for (auto& v : slot.values) v.store(0.0f, std::memory_order_relaxed);
        }
        slots_[0].version.store(versionOf(0), std::memory_order_relaxed);  // an all-zero set
    }
    ShownValues(const ShownValues&) = delete;
    ShownValues& operator=(const ShownValues&) = delete;

    // The one writer: valueOf(index) for every index, the rate, and the place before which the set
    // holds every change (`held`).
    template <typename ValueOf>
    void publish(ValueOf&& valueOf, float rate, uint32_t held = 0) noexcept {
        const uint32_t number = latest_.load(std::memory_order_relaxed) + 1;
        Slot& slot = slots_[number % kSlots];
        slot.version.store(versionOf(number) | 1u, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int32_t k = 0; k < kShownCount; ++k) slot.values[k].store(valueOf(k), std::memory_order_relaxed);
        slot.rate.store(rate, std::memory_order_relaxed);
        slot.held.store(held, std::memory_order_relaxed);
        slot.version.store(versionOf(number), std::memory_order_release);
        latest_.store(number, std::memory_order_release);
    }

    // Any thread: one whole set; answers the place before which it holds every change.
    uint32_t read(ShownSet& out) const noexcept {
        return readWhole([&](const Slot& slot) {
            for (int32_t k = 0; k < kShownCount; ++k) out.values[k] = slot.values[k].load(std::memory_order_relaxed);
            out.rate = slot.rate.load(std::memory_order_relaxed);
        });
    }
    // Any thread: `count` values of one whole set (each 0.0 outside 0..kLastEffectIndex, the rate for
    // kRateOfSet), and, answered, the place before which that set holds every change.
    static constexpr int32_t kRateOfSet = -2;
    uint32_t read(const int32_t* indices, int32_t count, float* out) const noexcept {
        return readWhole([&](const Slot& slot) {
            for (int32_t i = 0; i < count; ++i) out[i] = valueOrRate(slot, indices[i]);
        });
    }
    uint32_t read(int32_t index, float& out) const noexcept { return read(&index, 1, &out); }

    // Any thread: one value of the latest set (0.0 outside 0..kLastEffectIndex), and its rate.
    float value(int32_t index) const noexcept {
        if (index < 0 || index >= kShownCount) return 0.0f;
        return latestSlot().values[index].load(std::memory_order_relaxed);
    }
    float rate() const noexcept { return latestSlot().rate.load(std::memory_order_relaxed); }
    // Any thread: the place before which the latest set holds every change.
    uint32_t held() const noexcept { return latestSlot().held.load(std::memory_order_relaxed); }

private:
    // Slots a reader may be copying from while the writer fills another: a copy is taken again only
    // when the writer has finished kSlots - 1 publications meanwhile.
    static constexpr uint32_t kSlots = 4;
    static constexpr uint32_t kUnwritten = 1;  // odd: no publication

    struct Slot {
        std::atomic<uint32_t> version;
        std::atomic<float> values[kShownCount];
        std::atomic<float> rate{0.0f};
        std::atomic<uint32_t> held{0};
    };

    // A slot's version: twice the number of the publication it holds, plus one while it is written.
    static uint32_t versionOf(uint32_t number) noexcept { return number * 2u; }

    const Slot& latestSlot() const noexcept { return slots_[latest_.load(std::memory_order_acquire) % kSlots]; }

    static float valueOrRate(const Slot& slot, int32_t index) noexcept {
        if (index == kRateOfSet) return slot.rate.load(std::memory_order_relaxed);
        return index < 0 || index >= kShownCount ? 0.0f : slot.values[index].load(std::memory_order_relaxed);
    }
    // Copies what copy(slot) reads from the latest whole set; answers that set's `held`.
    template <typename Copy>
    uint32_t readWhole(Copy&& copy) const noexcept {
        for (;;) {
            const uint32_t number = latest_.load(std::memory_order_acquire);
            const Slot& slot = slots_[number % kSlots];
            copy(slot);
            const uint32_t held = slot.held.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            // Still that publication: the writer has not begun to fill this slot again.
            if (slot.version.load(std::memory_order_relaxed) == versionOf(number)) return held;
        }
    }

    Slot slots_[kSlots];
    std::atomic<uint32_t> latest_{0};  // the number of the latest publication; its slot is number % kSlots
};

}  // namespace tapestrine::effect
