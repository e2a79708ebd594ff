// ReaderViews: the copies readers fold the waiting changes onto (effect/folded_view.h), made ahead as
// the effect is made, so that a reader that comes again finds its work done: one kept for the thread
// that calls process (the host's audio thread allocates nothing and never shares it), and a few that
// other readers claim, each reader offered first the one its thread took before. A reader that finds
// every one claimed folds onto a copy on its own stack: however many threads read at once, each reads
// its own writes, and none waits for another.
//
// Beside each copy, the thread running the rules on it: their calls on the editor may come back to
// read on that thread, and read the copy they are folding (runningOnThisThread). A copy on a reader's
// stack is not read back so: its fold tells the editor nothing (another reader or the owner does).
//
// Any thread; claim, release and rulesRun never wait. The constructor allocates the copies (the
// effect's constructor): about 26 KB each with its checkpoint.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>

#include "effect/dsp/engine_state.h"
#include "effect/folded_view.h"

namespace tapestrine::effect {

class ReaderViews {
public:
    // Copies readers other than the process thread claim: enough for the threads a host reads on at
    // once (its GUI, a host thread or two, a second window); more readers at once fold on their stacks.
    static constexpr int kShared = 8;

    ReaderViews();
    ReaderViews(const ReaderViews&) = delete;
    ReaderViews& operator=(const ReaderViews&) = delete;

    // The thread that calls process: its copy is kept for it (the audio thread, once per block).
    void processCalledHere() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        if (processThread_.load(std::memory_order_relaxed) != self)
            processThread_.store(self, std::memory_order_relaxed);
    }

private:
    struct Made {
        std::unique_ptr<FoldedView> view;
        std::atomic<uint8_t> claimed{0};
        std::atomic<std::thread::id> runner{};  // running the rules on it, or none
    };

public:
    // A copy for this thread alone while the claim lasts; none (view() null) when others hold every
    // one it may take.
    class Claim {
    public:
        explicit Claim(ReaderViews& views) noexcept : made_(views.claim()) {}
        ~Claim() {
            // Release: the next claimant finds what this reader folded.
            if (made_) made_->claimed.store(0, std::memory_order_release);
        }
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        FoldedView* view() const noexcept { return made_ ? made_->view.get() : nullptr; }

    private:
        Made* const made_;
    };

    // The claimant of `view` around the rules it runs on it: false where the copy is none of these
    // (a reader's stack's, a save's), whose rules no read on this thread finds.
    bool rulesRun(const FoldedView& view, bool running) noexcept;
    // The values whose rules this thread is running, or null (most readers find none at one look).
    const dsp::EngineValues* runningOnThisThread() const noexcept {
        return running_.load(std::memory_order_relaxed) == 0 ? nullptr : runningHere();
    }

private:
    // The process thread's copy first, then the shared ones.
    static constexpr int kMade = kShared + 1;

    // Claimed by compare-and-swap (acquire: what its last reader folded is this one's now).
    static bool take(Made& made) noexcept {
        uint8_t free = 0;
        return made.claimed.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }
    Made* claim() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        if (processThread_.load(std::memory_order_relaxed) == self && take(made_[0])) return &made_[0];
        // A thread that comes again mostly finds the copy it folded last, at the place its id gives.
        const size_t first = placeOf(self);
        for (size_t i = 0; i < kShared; ++i) {
            Made& made = made_[1 + (first + i) % kShared];
            if (take(made)) return &made;
        }
        return nullptr;
    }
    // A thread's id as a number to start from (its bits; std::hash of an id hashes them at length).
    static size_t placeOf(std::thread::id thread) noexcept {
        static_assert(sizeof thread <= sizeof(size_t) && std::is_trivially_copyable_v<std::thread::id>, "an id fits");
        size_t bits = 0;
        std::memcpy(&bits, &thread, sizeof thread);
        return bits ^ (bits >> 12);
    }
    const dsp::EngineValues* runningHere() const noexcept;

    Made made_[kMade];
    std::atomic<std::thread::id> processThread_{};
    std::atomic<int> running_{0};
};

}  // namespace tapestrine::effect
