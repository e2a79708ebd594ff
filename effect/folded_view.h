// FoldedView: a reader's own copy of what the engine's owner last published (effect/engine_views.h)
// with the changes that still wait for the owner folded onto it, in the order they were made and with
// the same rules and inputs as the next block start that applies them (effect/vek417_fold.cpp). What a
// reader reads from it holds every change made before the read, with everything its rules derive.
//
// The copy starts from the latest publication and walks the waiting changes from where that
// publication stands, as the owner's next pass will (PendingChanges::walk), also those the owner has
// taken since in a block that has not published yet; each later fold walks on from where the last one
// stopped, so every change is applied once, in the order made, also where an index is set again. It
// starts again only when the owner publishes, and, for changes past the journal (each index at its
// latest change), from a checkpoint kept before the first of them when one it applied is replaced (a
// copy made ahead keeps one; a copy on a reader's stack starts again from the publication).
//
// One thread at a time works on a copy and reads it: the reader that claimed it
// (effect/reader_views.h), or the reader whose stack holds it. No atomics, no allocation but the
// checkpoint's, made with the copy ahead of use.
#pragma once

#include <cstdint>
#include <memory>

#include "effect/engine_views.h"
#include "effect/pending_changes.h"

namespace tapestrine::effect {

// What a test sees of the folds: midway through each, once its rules have run and before its copy is
// read, on the folding thread, where a host's thread may be preempted. The product installs none.
class FoldWatch {
public:
    virtual ~FoldWatch() = default;
    virtual void midway() noexcept = 0;
};

class FoldedView {
public:
    using Change = PendingChanges::Change;
    using Taken = PendingChanges::Taken;

    // `withCheckpoint`: the copy keeps a checkpoint (allocated here) for changes past the journal;
    // `withProgram`: the copy keeps the current program, as its maker gives it after each rebase
    // (storeProgramValue), with the rules' stores into it (a save's copy; a reader's reads none).
    explicit FoldedView(bool withCheckpoint = false, bool withProgram = false);
    FoldedView(const FoldedView&) = delete;
    FoldedView& operator=(const FoldedView&) = delete;

    // The values the rules run on, and the program they store into.
    dsp::EngineValues& values() noexcept { return view_.values; }
    const dsp::EngineValues& values() const noexcept { return view_.values; }
    // What they show, as worked out after the last fold (showWhatIsApplied).
    const Shown& shown() const noexcept { return view_.shown; }
    // Works out what the values show when a change was applied (or the copy went back to its
    // checkpoint) since it last did; a copy just made from a publication shows what that shows.
    void showWhatIsApplied() noexcept {
        if (!shownStale_) return;
        view_.shown.workOut(view_.values);
        shownStale_ = false;
    }
    bool keepsProgram() const noexcept { return withProgram_; }
    const float* program() const noexcept { return program_.values; }
    void storeProgramValue(int32_t index, float value) noexcept {
        if (withProgram_ && index >= 0 && index < kNumParams) program_.values[index] = value;
    }

    // ---- Where the copy stands ----
    // Starts again from the latest publication: no change applied on top. `pastStored`
    // (PendingChanges::pastStoredSoFar): which changes past the journal it holds are needed only
    // where the count differs from the publication's.
    void rebase(const EngineViews& views, uint32_t pastStored) noexcept;
    // The publication the copy was made from (0: none yet), and which changes it holds.
    uint32_t base() const noexcept { return view_.generation; }
    const PendingChanges::Held& baseHeld() const noexcept { return view_.held; }
    // Which changes past the journal the publication holds is known, or not needed where no change
    // past the journal was stored after it (`pastStored`, PendingChanges::pastStoredSoFar): else the
    // copy starts again from the latest publication, taking them.
    bool knowsPastHeld(uint32_t pastStored) const noexcept {
        return pastKnown_ || view_.held.pastSettled == pastStored;
    }
    // The last fold found every change left so far (`left`, PendingChanges::leftSoFar) on the
    // publication `latest`: nothing new to fold.
    bool upToDate(uint32_t left, uint32_t latest) const noexcept {
        return lookedLeft_ == left && view_.generation == latest;
    }
    // A fold found every change waiting when it began (PendingChanges::Walked::wholeUpTo): each one
    // that stands before `place` is applied on the copy or held by its publication; it found every
    // change counted in `left` (read before it looked).
    void foldedWhole(uint32_t place, uint32_t left) noexcept {
        on_.heldBefore = place;
        lookedLeft_ = left;
    }
    // Every change that stands before this place is held.
    uint32_t heldBefore() const noexcept { return on_.heldBefore; }

    // ---- The walk ----
    // Where it goes on: the next journal position the copy has not applied.
    uint32_t journalPosition() const noexcept { return on_.journalPosition; }
    // The changes past the journal now waiting (those the publication does not hold, in the order
    // made) follow what the copy applied: none it applied was replaced, and each it has not applied
    // was made after the last change it applied.
    bool continuesWith(const Change* past, int32_t count) const noexcept;
    // Starts again from the checkpoint when it was kept and every change past the journal in `past`
    // was made after it; false (nothing done) otherwise.
    bool restartFromCheckpoint(const Change* past, int32_t count) noexcept;
    // Keeps `past` to those the copy has not applied; answers how many.
    int32_t notApplied(Change* past, int32_t count) const noexcept;
    // Before the first change past the journal applied on this base: the copy as it stands.
    bool needsCheckpoint() const noexcept { return checkpoint_ && !checkpointKept_; }
    void keepCheckpoint() noexcept;
    // The change was applied on top of the copy.
    void markApplied(const Taken& taken) noexcept;

private:
    // What the copy holds on top of its publication.
    struct OnTop {
        uint64_t pastApplied[PendingChanges::kSlots];  // the change past the journal applied of each
        uint32_t journalPosition = 0;
        uint32_t lastPlace = 0;   // of the last change applied, while any is
        uint32_t heldBefore = 0;  // every change that stands before it is held (Held::place)
        int32_t pastCount = 0;    // indices with a change past the journal applied
        bool any = false;
        void startAt(uint32_t position, uint32_t held) noexcept;
    };
    // The copy and what it holds, kept before its first change past the journal.
    // The current program's values.
    struct ProgramValues {
        float values[kNumParams];
    };
    struct Checkpoint {
        dsp::EngineValues values;
        ProgramValues program;
        OnTop on;
    };

    EngineView view_;
    ProgramValues program_{};
    OnTop on_;
    // The count of changes left that the last whole fold found (kNotLooked: none since the copy last
    // started again), wider than any count so that it matches none.
    static constexpr uint64_t kNotLooked = ~uint64_t{0};
    uint64_t lookedLeft_ = kNotLooked;
    bool shownStale_ = false;
    bool pastKnown_ = false;
    std::unique_ptr<Checkpoint> checkpoint_;
    bool checkpointKept_ = false;
    const bool withProgram_;
};

}  // namespace tapestrine::effect
