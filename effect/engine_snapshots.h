// EngineSnapshots: the engine's values as its owner last published them, for the preview of the changes
// that wait for it (effect/change_preview.h), which must never read the engine itself: a block may start
// at any moment.
//
// A triple buffer. The writer is the engine's owner of the moment (a block's end, its events, a
// quiet hold as it lets go; the hand-over of the engine orders them), which fills its own slot and
// swaps it in as the latest; the reader is the engine gate's holder, which swaps the latest out for
// its own when a newer one is there. Each slot belongs to one side at a time, so neither waits and
// neither reads what the other writes. No allocation; about 10 KB a slot.
#pragma once

#include <atomic>
#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/rule_copy.h"
#include "effect/pending_changes.h"

namespace tapestrine::effect {

struct EngineSnapshot {
    dsp::RuleCopy engine;
    // Which of the pending changes the engine has applied.
    PendingChanges::Held held;
    // Counts the owner's publications from 1; 0: none yet.
    uint32_t generation = 0;
};

class EngineSnapshots {
public:
    EngineSnapshots() = default;
    EngineSnapshots(const EngineSnapshots&) = delete;
    EngineSnapshots& operator=(const EngineSnapshots&) = delete;

    // The engine's owner: its values now, with what it applied of the pending changes.
    void publish(const dsp::EngineState& engine, const PendingChanges& changes, uint32_t generation) noexcept {
        EngineSnapshot& slot = slots_[back_];
        dsp::copyForRules(slot.engine, engine);
        changes.copyHeld(slot.held);
        slot.generation = generation;
        back_ = latest_.exchange(uint8_t(back_ | kFresh), std::memory_order_acq_rel) & kIndex;
    }

    // The gate's holder: the latest publication, or null before the first.
    const EngineSnapshot* latest() noexcept {
        if ((latest_.load(std::memory_order_relaxed) & kFresh) != 0)
            front_ = latest_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        const EngineSnapshot& slot = slots_[front_];
        return slot.generation != 0 ? &slot : nullptr;
    }

private:
    static constexpr uint8_t kIndex = 3;
    static constexpr uint8_t kFresh = 4;  // the latest slot has not been read yet

    EngineSnapshot slots_[3];
    std::atomic<uint8_t> latest_{1};
    uint8_t back_ = 0;   // the writer's
    uint8_t front_ = 2;  // the reader's
};

}  // namespace tapestrine::effect
