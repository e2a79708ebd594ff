// EngineSnapshots: the engine's values as its owner last published them, for the previews of the
// changes that wait for it (effect/change_preview.h), which must never read the engine itself: a block
// may start at any moment.
//
// A few slots. The writer is the engine's owner of the moment (a block's end, its events, a quiet hold
// as it lets go; the hand-over of the engine orders them), which fills a slot that is neither the
// latest nor held by a reader and makes it the latest. A reader (a preview's copy being worked out,
// on any thread) holds the latest slot for as long as it reads it (Held): it marks the slot, then
// looks whether it is still the latest, and tries again only when the owner has published meanwhile.
// Neither side ever waits for the other, and the writer always finds a free slot: each of at most
// kReaders readers holds one slot, and the latest is one more. No allocation; about 13 KB a slot.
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
    // How many readers may hold a slot at once: the previews' copies (effect/change_preview.h).
    static constexpr int kReaders = 4;

    EngineSnapshots() {
        for (auto& readers : readers_) readers.store(0, std::memory_order_relaxed);
    }
    EngineSnapshots(const EngineSnapshots&) = delete;
    EngineSnapshots& operator=(const EngineSnapshots&) = delete;

    // The engine's owner: its values now, with what it applied of the pending changes.
    void publish(const dsp::EngineState& engine, const PendingChanges& changes, uint32_t generation) noexcept {
        const int latest = latest_.load(std::memory_order_relaxed);
        int slot = 0;
        // A reader that marks a slot after this look finds it is not the latest and lets it go.
        while (slot < kSlots && (slot == latest || readers_[slot].load(std::memory_order_seq_cst) != 0)) ++slot;
        if (slot == kSlots) return;  // more readers than kReaders: never, by construction
        EngineSnapshot& snapshot = slots_[slot];
        dsp::copyForRules(snapshot.engine, engine);
        changes.copyHeld(snapshot.held);
        snapshot.generation = generation;
        latest_.store(slot, std::memory_order_seq_cst);
    }

    // A reader's hold on the latest publication (none before the first), until it is destroyed.
    class Held {
    public:
        explicit Held(EngineSnapshots& snapshots) noexcept : snapshots_(snapshots) {
            for (;;) {
                const int latest = snapshots.latest_.load(std::memory_order_seq_cst);
                if (latest < 0) return;
                snapshots.readers_[latest].fetch_add(1, std::memory_order_seq_cst);
                // Still the latest: the owner, which looks at the marks after it publishes, leaves it be.
                if (snapshots.latest_.load(std::memory_order_seq_cst) == latest) {
                    slot_ = latest;
                    return;
                }
                snapshots.readers_[latest].fetch_sub(1, std::memory_order_release);
            }
        }
        ~Held() {
            if (slot_ >= 0) snapshots_.readers_[slot_].fetch_sub(1, std::memory_order_release);
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

        // The publication held, or null before the first.
        const EngineSnapshot* get() const noexcept { return slot_ >= 0 ? &snapshots_.slots_[slot_] : nullptr; }

    private:
        EngineSnapshots& snapshots_;
        int slot_ = -1;
    };

private:
    static constexpr int kSlots = kReaders + 2;

    EngineSnapshot slots_[kSlots];
    std::atomic<uint32_t> readers_[kSlots];
    std::atomic<int> latest_{-1};  // none yet
};

}  // namespace tapestrine::effect
