// ReaderViews (see reader_views.h).
#include "effect/reader_views.h"

namespace tapestrine::effect {

ReaderViews::ReaderViews() {
    process_.view = std::make_unique<FoldedView>(true);
    for (Made& made : shared_) made.view = std::make_unique<FoldedView>(true);
}

FoldedView* ReaderViews::claim() noexcept {
    // Claimed by compare-and-swap (acquire: what its last reader folded is this one's now).
    if (processThread_.load(std::memory_order_relaxed) == std::this_thread::get_id() && take(process_))
        return process_.view.get();
    const int first = lastReleased_.load(std::memory_order_relaxed);
    for (int i = 0; i < kShared; ++i) {
        Made& made = shared_[(first + i) % kShared];
        if (take(made)) return made.view.get();
    }
    return nullptr;
}

void ReaderViews::release(FoldedView* view) noexcept {
    if (view == process_.view.get()) {
        process_.claimed.store(0, std::memory_order_release);
        return;
    }
    for (int i = 0; i < kShared; ++i) {
        if (shared_[i].view.get() != view) continue;
        lastReleased_.store(i, std::memory_order_relaxed);
        // Release: the next claimant finds what this reader folded.
        shared_[i].claimed.store(0, std::memory_order_release);
        return;
    }
}

bool ReaderViews::rulesRun(const dsp::EngineValues* values) noexcept {
    // Counted first, so a reader on this thread that looks finds the entry being made or made.
    running_.fetch_add(1, std::memory_order_relaxed);
    for (Runner& runner : runners_) {
        std::thread::id none{};
        if (runner.thread.compare_exchange_strong(none, std::this_thread::get_id(), std::memory_order_relaxed)) {
            runner.values.store(values, std::memory_order_relaxed);
            return true;
        }
    }
    running_.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

void ReaderViews::rulesEnded() noexcept {
    const std::thread::id self = std::this_thread::get_id();
    for (Runner& runner : runners_) {
        if (runner.thread.load(std::memory_order_relaxed) != self) continue;
        runner.values.store(nullptr, std::memory_order_relaxed);
        runner.thread.store(std::thread::id{}, std::memory_order_relaxed);
        running_.fetch_sub(1, std::memory_order_relaxed);
        return;
    }
}

const dsp::EngineValues* ReaderViews::runningOnThisThread() const noexcept {
    if (running_.load(std::memory_order_relaxed) == 0) return nullptr;
    const std::thread::id self = std::this_thread::get_id();
    for (const Runner& runner : runners_) {
        if (runner.thread.load(std::memory_order_relaxed) == self) return runner.values.load(std::memory_order_relaxed);
    }
    return nullptr;
}

}  // namespace tapestrine::effect
