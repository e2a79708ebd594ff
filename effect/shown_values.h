// ShownValues: what texts and read-backs show, as one set: the answer of getParameterInternal for
// every index and the rate the delay lines are sized for. The engine's owner (effect/engine_gate.h)
// publishes it at the end of a block or of its events that changed something, and as a quiet hold
// lets go; texts, read-backs and the editor read it on their own threads, so they never read a
// field a rule or a rate change is writing, and a text that needs several values reads them from
// one set.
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

    // The engine's owner only: valueOf(index) for every index, and the rate.
    template <typename ValueOf>
    void publish(ValueOf&& valueOf, float rate) noexcept {
        const uint32_t count = sequence_.load(std::memory_order_relaxed);
        sequence_.store(count + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (int32_t k = 0; k < kShownCount; ++k) values_[k].store(valueOf(k), std::memory_order_relaxed);
        rate_.store(rate, std::memory_order_relaxed);
        sequence_.store(count + 2, std::memory_order_release);
    }

    // Any thread: one whole set.
    void read(ShownSet& out) const noexcept {
        for (;;) {
            const uint32_t before = sequence_.load(std::memory_order_acquire);
            if ((before & 1u) != 0) continue;  // a publication in progress
            for (int32_t k = 0; k < kShownCount; ++k) out.values[k] = values_[k].load(std::memory_order_relaxed);
            out.rate = rate_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (sequence_.load(std::memory_order_relaxed) == before) return;
        }
    }

    // Any thread: one value of the last set (0.0 outside 0..kLastEffectIndex), and its rate.
    float value(int32_t index) const noexcept {
        if (index < 0 || index >= kShownCount) return 0.0f;
        return values_[index].load(std::memory_order_relaxed);
    }
    float rate() const noexcept { return rate_.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> sequence_{0};
    std::atomic<float> values_[kShownCount];
    std::atomic<float> rate_{0.0f};
};

}  // namespace tapestrine::effect
