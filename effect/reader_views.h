// ReaderViews: the copies readers fold the waiting changes onto (effect/folded_view.h), made ahead as
// the effect is made, so that a reader that comes again finds its work done: one kept for the thread
// that calls process (the host's audio thread allocates nothing and never shares it), and a few that
// other readers claim, the one folded last offered first. A reader that finds every one claimed folds
// onto a copy on its own stack: however many threads read at once, each reads its own writes, and
// none waits for another.
//
// Beside them, which thread is running the rules on which copy: the rules' calls on the editor may
// come back to read on that thread, and read the copy they are folding (runningOnThisThread).
//
// Any thread; claim, release and the registry never wait. The constructor allocates the copies (the
// effect's constructor): about 25 KB each with its checkpoint.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "effect/dsp/engine_state.h"
#include "effect/folded_view.h"

namespace tapestrine::effect {

class ReaderViews {
public:
    // Copies readers other than the process thread claim: enough for the threads a host reads on at
    // once (its GUI, a host thread or two, a second window); more readers at once fold on their stacks.
    static constexpr int kShared = 8;
    // Threads that may be running the rules of a copy at once and be read back (beyond them, a fold
    // tells the editor nothing: another reader or the engine's owner tells it).
    static constexpr int kRunners = 16;

    ReaderViews();
    ReaderViews(const ReaderViews&) = delete;
    ReaderViews& operator=(const ReaderViews&) = delete;

    // The thread that calls process: its copy is kept for it (the audio thread, once per block).
    void processCalledHere() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        if (processThread_.load(std::memory_order_relaxed) != self)
            processThread_.store(self, std::memory_order_relaxed);
    }

    // A copy for this thread alone until release(), or null when others hold every one it may take.
    FoldedView* claim() noexcept;
    void release(FoldedView* view) noexcept;

    // The thread folding onto `values` registers for as long as its rules run (true: registered);
    // a read on that thread then reads them.
    bool rulesRun(const dsp::EngineValues* values) noexcept;
    void rulesEnded() noexcept;
    // The values whose rules this thread is running, or null (most readers find none at one look).
    const dsp::EngineValues* runningOnThisThread() const noexcept;

private:
    struct Made {
        std::unique_ptr<FoldedView> view;
        std::atomic<uint8_t> claimed{0};
    };
    struct Runner {
        std::atomic<std::thread::id> thread{};
        std::atomic<const dsp::EngineValues*> values{nullptr};
    };
    bool take(Made& made) noexcept {
        uint8_t free = 0;
        return made.claimed.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }

    Made process_;
    Made shared_[kShared];
    // The shared copy folded last: most likely the one with the least left to fold.
    std::atomic<int> lastReleased_{0};
    std::atomic<std::thread::id> processThread_{};
    Runner runners_[kRunners];
    std::atomic<int> running_{0};
};

}  // namespace tapestrine::effect
