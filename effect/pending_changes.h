// PendingChanges: parameter changes that wait for the next run of the rules, one value per
// parameter: those of host and GUI threads while blocks run (or while another thread holds the
// engine), and those the audio thread made while another thread ran the rules (a learned
// controller, a delay the bars cut short). The audio thread's next turn at the rules
// (effect/dsp/rule_turn.h) applies them at a block start, or the engine gate's holder while no
// block runs (effect/engine_gate.h).
//
// Any thread leaves; whoever runs the rules takes. Every slot is an atomic, the flag is raised
// after the value is stored and lowered before the values are taken, so a value left during a take
// is found by that take or the next. The last value left for a parameter wins; parameters are
// applied in index order. Lock-free, allocation-free; one member of the effect object.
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

    bool waiting() const noexcept { return any_.load(std::memory_order_seq_cst); }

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
