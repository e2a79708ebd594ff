// PendingChanges: parameter changes the audio thread made while another thread ran the parameter
// rules (a learned controller, a delay the bars cut short), kept one value per parameter until the
// audio thread's next turn at the rules (effect/dsp/rule_turn.h) applies them.
//
// Audio thread only in practice (processEvents leaves, the block start or the next processEvents
// takes), but every slot is a relaxed atomic, so a host that calls the two from different threads
// stays safe. The last value left for a parameter wins; parameters are applied in index order.
// Lock-free, allocation-free; one member of the effect object.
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
        any_.store(true, std::memory_order_release);
    }

    // Each waiting value, once, through apply(index, value).
    template <typename Apply>
    void take(Apply&& apply) noexcept {
        if (!any_.exchange(false, std::memory_order_acquire)) return;
        for (int32_t k = 0; k <= kLastEffectIndex; ++k) {
            const float v = values_[k].exchange(kNone, std::memory_order_relaxed);
            if (!std::isnan(v)) apply(k, v);
        }
    }

private:
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    std::atomic<float> values_[kLastEffectIndex + 1];
    std::atomic<bool> any_{false};
};

}  // namespace tapestrine::effect
