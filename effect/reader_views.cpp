// ReaderViews (see reader_views.h).
#include "effect/reader_views.h"

namespace tapestrine::effect {

ReaderViews::ReaderViews() {
    process_.view = std::make_unique<FoldedView>(true);
    for (Made& made : shared_) made.view = std::make_unique<FoldedView>(true);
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

const dsp::EngineValues* ReaderViews::runningHere() const noexcept {
    const std::thread::id self = std::this_thread::get_id();
    for (const Runner& runner : runners_) {
        if (runner.thread.load(std::memory_order_relaxed) == self) return runner.values.load(std::memory_order_relaxed);
    }
    return nullptr;
}

}  // namespace tapestrine::effect
