// The effect with its test seams stopping chosen threads where a host's thread may be preempted:
// midway through folding the waiting changes onto a copy of its own before it reads it, and between
// the claim of a change's place and its journal entry written. A thread armed for a seam stops there
// the first time it passes, until the test releases every thread it stopped.
//
// Test code only; the effect allocates as any instance does.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "editor/vek417_editor.h"
#include "effect/folded_view.h"
#include "effect/pending_changes.h"
#include "effect/reader_views.h"
#include "effect/vek417.h"

namespace effecttest {

// Stops each thread armed for it the first time it passes, until released: up to one more at once
// than there are copies kept for readers, so that the last folds onto a copy on its own stack.
class ThreadStops {
public:
    static constexpr int kMost = tapestrine::effect::ReaderViews::kShared + 1;
    void arm(std::thread::id thread) {
        for (auto& armed : armed_) {
            std::thread::id none{};
            if (armed.compare_exchange_strong(none, thread)) return;
        }
        ADD_FAILURE() << "more than " << kMost << " threads armed";
    }
    void pass() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        for (auto& armed : armed_) {
            std::thread::id expected = self;
            if (!armed.compare_exchange_strong(expected, std::thread::id{})) continue;
            reached_.fetch_add(1);
            while (!released_.load()) std::this_thread::yield();
            return;
        }
    }
    int reached() const { return reached_.load(); }
    void release() { released_.store(true); }

private:
    std::atomic<std::thread::id> armed_[kMost]{};
    std::atomic<int> reached_{0};
    std::atomic<bool> released_{false};
};

// Where processing stands while a thread is stopped. Paused and resumed are made on the test clock: no
// block comes.
enum class Processing {
    kBetweenBlocks,  // blocks run (the last one started just now); the next has not come
    kAudioThread,    // an audio thread plays blocks of 64 frames as fast as it can
    kPaused,         // no block for longer than the stall limit
    kAfterResume,    // suspended and resumed, no block since
};

// The effect with its two seams stopping the threads armed for each.
class SeamedEffect final : public VEK417, public tapestrine::effect::FoldWatch, public tapestrine::effect::LeaveWatch {
public:
    explicit SeamedEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {
        watchFoldsForTesting(this);
        watchLeavingForTesting(this);
    }
    ~SeamedEffect() override {
        watchFoldsForTesting(nullptr);
        watchLeavingForTesting(nullptr);
    }
    void midway() noexcept override { folding.pass(); }
    void claimed(int32_t, float) noexcept override { leaving.pass(); }
    ThreadStops folding, leaving;
};

}  // namespace effecttest
