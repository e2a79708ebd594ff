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
// A sequence lock over relaxed atomics: the one writer makes the count odd, stores the values and
// makes it even again; a reader keeps its copy when the count was even and unchanged across it,
// else copies again. Readers never hold the writer up and any number may read at once. One member
// of the effect object; noexcept, no allocation, no system call.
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
        for (auto& v : values_) v.store(0.0f, std::memory_order_relaxed);
    }
    ShownValues(const ShownValues&) = delete;
    ShownValues& operator=(const ShownValues&) = delete;

    // The one writer: valueOf(index) for every index, the rate, and the place before which the set
    // holds every change (`held`).
    template <typename ValueOf>
    void publish(ValueOf&& valueOf, float rate, uint32_t held = 0) noexcept {
        const uint32_t count = sequence_.load(std::memory_order_relaxed);
        sequence_.store(count + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int32_t k = 0; k < kShownCount; ++k) values_[k].store(valueOf(k), std::memory_order_relaxed);
        rate_.store(rate, std::memory_order_relaxed);
        held_.store(held, std::memory_order_relaxed);
        sequence_.store(count + 2, std::memory_order_release);
    }

    // Any thread: one whole set; answers the place before which it holds every change.
    uint32_t read(ShownSet& out) const noexcept {
        return readWhole([&] {
            for (int32_t k = 0; k < kShownCount; ++k) out.values[k] = values_[k].load(std::memory_order_relaxed);
            out.rate = rate_.load(std::memory_order_relaxed);
        });
    }
    // Any thread: `count` values of one whole set (each 0.0 outside 0..kLastEffectIndex, the rate for
    // kRateOfSet), and, answered, the place before which that set holds every change.
    static constexpr int32_t kRateOfSet = -2;
    uint32_t read(const int32_t* indices, int32_t count, float* out) const noexcept {
        return readWhole([&] {
            for (int32_t i = 0; i < count; ++i) out[i] = valueOrRate(indices[i]);
        });
    }
    uint32_t read(int32_t index, float& out) const noexcept { return read(&index, 1, &out); }

    // Any thread: one value of the last set (0.0 outside 0..kLastEffectIndex), and its rate.
    float value(int32_t index) const noexcept {
        if (index < 0 || index >= kShownCount) return 0.0f;
        return values_[index].load(std::memory_order_relaxed);
    }
    float rate() const noexcept { return rate_.load(std::memory_order_relaxed); }
    // Any thread: the place before which the last whole set holds every change.
    uint32_t held() const noexcept { return held_.load(std::memory_order_acquire); }

private:
    float valueOrRate(int32_t index) const noexcept {
        if (index == kRateOfSet) return rate_.load(std::memory_order_relaxed);
        return index < 0 || index >= kShownCount ? 0.0f : values_[index].load(std::memory_order_relaxed);
    }
    // Copies what copy() reads until it read it all from one set; answers that set's `held`.
    template <typename Copy>
    uint32_t readWhole(Copy&& copy) const noexcept {
        for (;;) {
            const uint32_t before = sequence_.load(std::memory_order_acquire);
            if ((before & 1u) != 0) continue;  // a publication in progress
            copy();
            const uint32_t held = held_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before) return held;
        }
    }

    std::atomic<uint32_t> sequence_{0};
    std::atomic<float> values_[kShownCount];
    std::atomic<float> rate_{0.0f};
    std::atomic<uint32_t> held_{0};
};

}  // namespace tapestrine::effect
