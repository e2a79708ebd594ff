// ChangePreview: what the changes that wait for the engine's owner will do (once the host has resumed:
// before the first block after a resume, while the host has stopped calling process without
// suspending, and while blocks run, until the next block start takes them), worked out on a copy of
// the engine's values that no block reads, and published for texts, read-backs, the editor and saves.
// The engine stays the blocks': the next block start applies the same changes to it, in the same order
// and with the same answers of the host's tempo, and publishes the same values (then takes the host's
// newer tempo over, as after any change).
//
// The copy starts from the engine's last publication (effect/engine_snapshots.h) and walks the waiting
// changes from where that publication stands, as the owner's next pass will (PendingChanges::walk),
// also those the owner has taken since in a block that has not published yet; each later look walks
// on from where the last one stopped, so every change is applied once, in the order made, also where an
// index is set again. The copy starts again only when the engine publishes, and, for changes past the
// journal (each index at its latest change), from a checkpoint kept before the first of them when one
// it applied is replaced. Its published set says before which change it holds every change (a look
// that found every waiting change moves that on), and shows what is in effect while it was worked out
// from the engine's latest publication; from the engine's next publication on, the engine's own set
// does.
//
// Threads: one thread at a time works it out (effect/vek417_preview.cpp) and publishes it
// (effect/shown_values.h): the engine gate's holder works on the effect's own preview, a reader on a
// copy it has claimed (effect/reader_previews.h); any thread reads the published set. The
// constructor allocates the copy's state and its checkpoint (the effect's constructor); nothing
// else allocates.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/rule_copy.h"
#include "effect/engine_snapshots.h"
#include "effect/pending_changes.h"
#include "effect/private_indices.h"
#include "effect/shown_values.h"

namespace tapestrine::effect {

// What a test sees of the previews: midway through each, once its rules have run and before it
// publishes, on the thread that works it out: the engine gate holder's (midway), or a reader's on a
// copy of its own (readerMidway, effect/reader_previews.h). The product installs none.
class PreviewWatch {
public:
    virtual ~PreviewWatch() = default;
    virtual void midway() noexcept = 0;
    virtual void readerMidway() noexcept {}
};

class ChangePreview {
public:
    using Change = PendingChanges::Change;
    using Taken = PendingChanges::Taken;

    ChangePreview();
    ChangePreview(const ChangePreview&) = delete;
    ChangePreview& operator=(const ChangePreview&) = delete;

    // ---- The one thread working it out (the gate's holder, or the reader that claimed the copy) ----
    // The state the rules run on: the engine's values, its own delay lines (none) and tables.
    dsp::EngineState& state() noexcept { return *state_; }
    // Starts again from the engine's values of snapshot, with the current program's values as they
    // are stored now (programValue(k) for k in 0..kNumParams-1): no change applied on top.
    template <typename ProgramValue>
    void rebase(const EngineSnapshot& snapshot, ProgramValue&& programValue) noexcept {
        dsp::restoreForRules(*state_, snapshot.engine);
        for (int32_t k = 0; k < kNumParams; ++k) on_.program[k] = programValue(k);
        on_.startAt(snapshot.held.journal, snapshot.held.place);
        base_.store(snapshot.generation, std::memory_order_release);
        checkpointKept_ = false;
    }
    // The engine's publication the state was copied from (0: none yet).
    uint32_t base() const noexcept { return base_.load(std::memory_order_relaxed); }
    // A look found every change waiting when it began (PendingChanges::Walked::wholeUpTo): each one
    // that stands before `place` is applied on the copy or held by the engine's publication under it.
    // Answers whether that holds more than before.
    bool holdsBefore(uint32_t place) noexcept {
        if (place == on_.heldBefore) return false;
        on_.heldBefore = place;
        return true;
    }
    // After each look, once published: it found every change counted in `left`
    // (PendingChanges::leftSoFar, read before it looked).
    void looked(uint32_t left) noexcept { lookedLeft_.store(left, std::memory_order_release); }

    // Where the walk goes on: the next journal position the copy has not applied.
    uint32_t journalPosition() const noexcept { return on_.journalPosition; }
    // The changes past the journal now waiting (those the engine's publication does not hold, in the
    // order made) follow what the copy applied: none it applied was replaced, and each it has not
    // applied was made after the last change it applied.
    bool continuesWith(const Change* past, int32_t count) const noexcept;
    // Starts again from the checkpoint when it was kept and every change past the journal in `past`
    // was made after it; false (nothing done) otherwise.
    bool restartFromCheckpoint(const Change* past, int32_t count) noexcept;
    // Keeps `past` to those the copy has not applied; answers how many.
    int32_t notApplied(Change* past, int32_t count) const noexcept;
    // Before the first change past the journal applied on this base: the copy as it stands (`program`
    // holds its working values).
    bool checkpointKept() const noexcept { return checkpointKept_; }
    void keepCheckpoint() noexcept;
    // The change was applied on top of the copy.
    void markApplied(const Taken& taken) noexcept;
    // The rules' program store: one value of the copy's program (indices outside 0..215 ignored).
    void storeProgramValue(int32_t index, float value) noexcept {
        if (index >= 0 && index < kNumParams) on_.program[index] = value;
    }
    // The rules' store of the whole program: every working value of `state`.
    void storeProgram(const dsp::EngineState& state) noexcept { workingValues(state, on_.program); }
    // What the state shows now, for every thread: the published set, and which changes it holds.
    void publish() noexcept;
    // The program as the copy stores it: the current program's values a save writes while the
    // published set shows.
    const float* program() const noexcept { return on_.program; }

    // ---- Any thread ----
    // The last look found every change left so far (`left`) on the engine's publication `latest`:
    // nothing new to work out (a hint; a look made meanwhile may make it stale).
    bool upToDate(uint32_t left, uint32_t latest) const noexcept {
        return lookedLeft_.load(std::memory_order_acquire) == left && base_.load(std::memory_order_acquire) == latest;
    }
    // The published set shows what is in effect: it was worked out on the engine's publication
    // `latest`, the engine's latest one (with the changes that wait on top, or none), or on a newer
    // one whose count the owner is about to store.
    bool shows(uint32_t latest) const noexcept {
        const uint32_t base = shownBase_.load(std::memory_order_acquire);
        return latest != 0 && base != 0 && base - latest < 0x80000000u;
    }
    // The published set holds the change that stands at `place` among all changes.
    bool holds(uint32_t place) const noexcept { return PendingChanges::isBefore(place, shown_.held()); }
    // The published set.
    const ShownValues& shown() const noexcept { return shown_; }

private:
    // What the copy holds on top of the engine's publication, and its program.
    struct OnTop {
        float program[kNumParams] = {};
        uint64_t pastApplied[PendingChanges::kSlots];  // the change past the journal applied of each
        uint32_t journalPosition = 0;
        uint32_t lastPlace = 0;   // of the last change applied, while any is
        uint32_t heldBefore = 0;  // every change that stands before it is held (Held::place)
        int32_t pastCount = 0;    // indices with a change past the journal applied
        bool any = false;
        void startAt(uint32_t position, uint32_t held) noexcept;
    };
    // The copy and what it holds, kept before its first change past the journal.
    struct Checkpoint {
        dsp::RuleCopy values;
        OnTop on;
    };

    std::unique_ptr<dsp::EngineState> state_;
    OnTop on_;
    std::unique_ptr<Checkpoint> checkpoint_;
    bool checkpointKept_ = false;
    std::atomic<uint32_t> base_{0};          // written by the one working it out, read by upToDate too
    std::atomic<uint32_t> lookedLeft_{~0u};  // none yet

    ShownValues shown_;
    // The engine's publication the published set was worked out on (0: none yet).
    std::atomic<uint32_t> shownBase_{0};
};

}  // namespace tapestrine::effect
