// ChangePreview: what the changes made while no block takes them (before the first block after a
// resume, or while the host has stopped calling process without suspending) will do, worked out at
// once on a copy of the engine's values that no block reads, and published for texts, read-backs,
// the editor and saves. The engine stays the blocks': the next block start applies the same changes
// to it, in the same order and with the same answers of the host's tempo, and publishes the same
// values (then takes the host's newer tempo over, as after any change).
//
// The copy starts from the engine's last publication (effect/engine_snapshots.h) and takes the
// waiting changes that publication does not hold, in the order they were made, as one pass over them
// would; later changes are applied on top while no publication of the engine comes between, and the
// copy starts again when one does or when an index it has applied changes again. Its published set
// shows what is in effect while it was worked out from the engine's latest publication and holds
// changes; from the engine's next publication on, the engine's own set does.
//
// Threads: the engine gate's holder works it out (effect/vek417_preview.cpp) and publishes it (a
// sequence lock, as ShownValues); any thread reads the published set. The constructor allocates the
// copy's state (the effect's constructor); nothing else allocates.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "effect/dsp/engine_state.h"
#include "effect/engine_snapshots.h"
#include "effect/pending_changes.h"
#include "effect/shown_values.h"

namespace tapestrine::effect {

// What a test sees of the preview: midway through each, once its rules have run and before it
// publishes, on the thread that works it out (which holds the engine gate). The product installs none.
class PreviewWatch {
public:
    virtual ~PreviewWatch() = default;
    virtual void midway() noexcept = 0;
};

class ChangePreview {
public:
    ChangePreview();
    ChangePreview(const ChangePreview&) = delete;
    ChangePreview& operator=(const ChangePreview&) = delete;

    // ---- The gate's holder ----
    // The state the rules run on: the engine's values, its own delay lines (none) and tables.
    dsp::EngineState& state() noexcept { return *state_; }
    // Starts again from the engine's values of snapshot, with the current program's values as they
    // are stored now (programValue(k) for k in 0..kNumParams-1): no change applied on top.
    template <typename ProgramValue>
    void rebase(const EngineSnapshot& snapshot, ProgramValue&& programValue) noexcept {
        dsp::restoreForRules(*state_, snapshot.engine);
        for (int32_t k = 0; k < kNumParams; ++k) program_[k] = programValue(k);
        for (uint64_t& word : applied_) word = PendingChanges::kNoChange;
        base_.store(snapshot.generation, std::memory_order_release);
        holdsChanges_ = false;
    }
    // The engine's publication the state was copied from (0: none yet).
    uint32_t base() const noexcept { return base_.load(std::memory_order_relaxed); }
    // After each look: it found every change counted in `left` (PendingChanges::leftSoFar, read
    // before it looked at the slots).
    void looked(uint32_t left) noexcept { lookedLeft_.store(left, std::memory_order_release); }
    // The change of index applied on top of the copy (PendingChanges::kNoChange: none).
    uint64_t appliedAt(int32_t index) const noexcept { return applied_[index]; }
    void markApplied(const PendingChanges::Change& change) noexcept {
        applied_[change.index] = change.word;
        holdsChanges_ = true;
    }
    // The rules' program store: one value of the copy's program (indices outside 0..215 ignored).
    void storeProgramValue(int32_t index, float value) noexcept {
        if (index >= 0 && index < kNumParams) program_[index] = value;
    }
    // What the state shows now, for every thread: the published set, and which changes it holds.
    void publish() noexcept;
    // The program as the copy stores it: the current program's values a save writes while the
    // published set shows.
    const float* program() const noexcept { return program_; }

    // ---- Any thread ----
    // The last look found every change left so far (`left`) on the engine's publication `latest`:
    // nothing new to work out (a hint; a look made meanwhile may make it stale).
    bool upToDate(uint32_t left, uint32_t latest) const noexcept {
        return lookedLeft_.load(std::memory_order_acquire) == left && base_.load(std::memory_order_acquire) == latest;
    }
    // The published set shows what is in effect: it was worked out on the engine's publication
    // `latest`, the engine's latest one, and holds changes.
    bool shows(uint32_t latest) const noexcept {
        return latest != 0 && shownBase_.load(std::memory_order_acquire) == latest;
    }
    // The published set holds the change `word` of index.
    bool holds(int32_t index, uint64_t word) const noexcept {
        return index >= 0 && index < PendingChanges::kSlots && held_[index].load(std::memory_order_acquire) == word;
    }
    // The published set.
    const ShownValues& shown() const noexcept { return shown_; }

private:
    std::unique_ptr<dsp::EngineState> state_;
    float program_[kNumParams] = {};
    uint64_t applied_[PendingChanges::kSlots];
    std::atomic<uint32_t> base_{0};        // written by the gate's holder, read by upToDate too
    std::atomic<uint32_t> lookedLeft_{~0u};  // none yet
    bool holdsChanges_ = false;

    ShownValues shown_;
    std::atomic<uint64_t> held_[PendingChanges::kSlots];
    // The engine's publication the published set was worked out on, while it holds changes; else 0.
    std::atomic<uint32_t> shownBase_{0};
};

}  // namespace tapestrine::effect
