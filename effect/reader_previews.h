// ReaderPreviews: the copies on which readers work out the latest view themselves (effect/
// vek417_latest_view.cpp) when nothing published holds the changes they made: a read never waits
// for another thread's preview, not even one preempted or stalled midway, since it takes a copy of
// its own. Each copy is a ChangePreview (effect/change_preview.h) that one reader at a time claims
// without waiting; a claimed copy goes on from where its last reader left it, so the copy worked
// out last is offered first. When every copy is claimed by other threads at once, a reader reads
// what is published.
//
// Any thread; claim and release never wait. The constructor allocates the copies (the effect's
// constructor): each carries an engine state of its own, about 430 KB.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "effect/change_preview.h"
#include "effect/engine_snapshots.h"

namespace tapestrine::effect {

class ReaderPreviews {
public:
    // Readers that can work out the view at once, beside the engine gate holder's preview: the
    // host's audio thread, its GUI thread and one more (a host thread, another reader preempted).
    static constexpr int kCopies = 3;
    static_assert(kCopies + 1 <= EngineSnapshots::kReaders, "every preview holds the engine's publication it reads");

    ReaderPreviews() noexcept {
        for (auto& claimed : claimed_) claimed.store(0, std::memory_order_relaxed);
    }
    ReaderPreviews(const ReaderPreviews&) = delete;
    ReaderPreviews& operator=(const ReaderPreviews&) = delete;

    // A copy for this thread alone until release(), or -1 when others hold them all.
    int claim() noexcept {
        const int first = lastWorked_.load(std::memory_order_relaxed);
        for (int i = 0; i < kCopies; ++i) {
            const int copy = (first + i) % kCopies;
            uint8_t free = 0;
            if (claimed_[copy].compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
                return copy;
        }
        return -1;
    }
    void release(int copy) noexcept {
        lastWorked_.store(copy, std::memory_order_relaxed);
        claimed_[copy].store(0, std::memory_order_release);
    }
    // The claimant, around the rules it runs on its copy: their calls on the editor may come back to
    // read on this thread, and read the copy's own values (runningOnThisThread).
    void rulesRun(int copy, bool running) noexcept {
        runner_[copy].store(running ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_relaxed);
        running_.fetch_add(running ? 1 : -1, std::memory_order_relaxed);
    }
    // The copy whose rules this thread is running, or null (any thread; most find none at one look).
    ChangePreview* runningOnThisThread() noexcept {
        if (running_.load(std::memory_order_relaxed) == 0) return nullptr;
        const std::thread::id self = std::this_thread::get_id();
        for (int i = 0; i < kCopies; ++i)
            if (runner_[i].load(std::memory_order_relaxed) == self) return &copies_[i];
        return nullptr;
    }

    // The claimed copy, to work on; any copy, to read what it published (any thread).
    ChangePreview& operator[](int copy) noexcept { return copies_[copy]; }

private:
    ChangePreview copies_[kCopies];
    std::atomic<uint8_t> claimed_[kCopies];
    std::atomic<int> lastWorked_{0};
    std::atomic<std::thread::id> runner_[kCopies]{};
    std::atomic<int> running_{0};
};

}  // namespace tapestrine::effect
