// PendingChanges: parameter changes that wait for the engine's owner, one value per parameter,
// and the taps whose fade waits to restart: those of host and GUI threads while blocks run, while
// another thread holds the engine or while a stalled block keeps it, and learned controllers that
// arrived while a host or GUI thread held the engine. The owner takes them: the next block start,
// or a quiet hold of the engine gate while no block runs (effect/engine_gate.h).
//
// Any thread leaves; the owner takes. Every slot is an atomic, the flag is raised after the value
// is stored and lowered before the values are taken, so a value left during a take is found by
// that take or the next. The last value left for a parameter wins; parameters are applied in index
// order, then the fade restarts. Lock-free, allocation-free; one member of the effect object.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/private_indices.h"

namespace tapestrine::effect {

class PendingChanges {
public:
    PendingChanges() noexcept {
        for (auto& slot : values_) slot.store(kNone, std::memory_order_relaxed);
    }
    PendingChanges(const PendingChanges&) = delete;
    PendingChanges& operator=(const PendingChanges&) = delete;

    // The value waits for the next turn at the rules; indices outside the effect's are ignored.
    void leave(int32_t index, float value) noexcept {
        if (index < 0 || index > kLastEffectIndex || std::isnan(value)) return;
        values_[index].store(value, std::memory_order_relaxed);
        any_.store(true, std::memory_order_seq_cst);
    }

    // The fade of tap 0..31's bit restarts from silence (bits past the taps are ignored).
    void leaveFadeRestarts(uint32_t taps) noexcept {
        fadeRestarts_.fetch_or(taps, std::memory_order_relaxed);
        any_.store(true, std::memory_order_seq_cst);
    }

    bool waiting() const noexcept { return any_.load(std::memory_order_seq_cst); }

    // Each waiting value, once, through apply(index, value); then the waiting fade restarts, once,
    // through restart(taps).
    template <typename Apply, typename Restart>
    void take(Apply&& apply, Restart&& restart) noexcept {
        if (!any_.exchange(false, std::memory_order_acquire)) return;
        for (int32_t k = 0; k <= kLastEffectIndex; ++k) {
            const float v = values_[k].exchange(kNone, std::memory_order_relaxed);
            if (!std::isnan(v)) apply(k, v);
        }
        const uint32_t taps = fadeRestarts_.exchange(0, std::memory_order_relaxed);
        if (taps != 0) restart(taps);
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    std::atomic<float> values_[kLastEffectIndex + 1];
    std::atomic<uint32_t> fadeRestarts_{0};
    std::atomic<bool> any_{false};
};

}  // namespace tapestrine::effect
