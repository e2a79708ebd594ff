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
// the latest whole set stays where readers find it while the next is written. Each slot is a
// sequence lock of its own (its count odd while it is being written); a reader copies the latest
// slot and keeps its copy when the count was even and unchanged across it, and copies again (from
// the slot that is latest then) only when the writer has meanwhile finished as many publications as
// there are slots but one and begun to fill this slot again.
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
            slot.sequence.store(0, std::memory_order_relaxed);
            for (auto& v : slot.values) v.store(0.0f, std::memory_order_relaxed);
        }
        latest_.store(&slots_[0], std::memory_order_relaxed);  // an all-zero set
    }
    ShownValues(const ShownValues&) = delete;
    ShownValues& operator=(const ShownValues&) = delete;

    // The one writer: valueOf(index) for every index, the rate, and the place before which the set
    // holds every change (`held`).
    template <typename ValueOf>
    void publish(ValueOf&& valueOf, float rate, uint32_t held = 0) noexcept {
        const Slot* latest = latest_.load(std::memory_order_relaxed);
        Slot& slot = slots_[(latest - slots_ + 1) % kSlots];
        const uint32_t count = slot.sequence.load(std::memory_order_relaxed);
        slot.sequence.store(count + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int32_t k = 0; k < kShownCount; ++k) slot.values[k].store(valueOf(k), std::memory_order_relaxed);
        slot.rate.store(rate, std::memory_order_relaxed);
        slot.held.store(held, std::memory_order_relaxed);
        slot.sequence.store(count + 2, std::memory_order_release);
        latest_.store(&slot, std::memory_order_release);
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
    static constexpr int kSlots = 4;

    struct Slot {
        std::atomic<uint32_t> sequence;  // odd while being written
        std::atomic<float> values[kShownCount];
        std::atomic<float> rate{0.0f};
        std::atomic<uint32_t> held{0};
    };

    const Slot& latestSlot() const noexcept { return *latest_.load(std::memory_order_acquire); }

    static float valueOrRate(const Slot& slot, int32_t index) noexcept {
        if (static_cast<uint32_t>(index) < static_cast<uint32_t>(kShownCount))
            return slot.values[index].load(std::memory_order_relaxed);
        return index == kRateOfSet ? slot.rate.load(std::memory_order_relaxed) : 0.0f;
    }
    // Copies what copy(slot) reads from the latest whole set; answers that set's `held`.
    template <typename Copy>
    uint32_t readWhole(Copy&& copy) const noexcept {
        for (;;) {
            const Slot& slot = latestSlot();
            const uint32_t before = slot.sequence.load(std::memory_order_acquire);
            // Odd: the writer has lapped the slots since and fills this one again; the latest is another.
            if ((before & 1u) != 0) continue;
            copy(slot);
            const uint32_t held = slot.held.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            // Unchanged: the writer has not begun to fill this slot again.
            if (slot.sequence.load(std::memory_order_relaxed) == before) return held;
        }
    }

    Slot slots_[kSlots];
    std::atomic<const Slot*> latest_{nullptr};  // the slot holding the latest publication
};

}  // namespace tapestrine::effect
