// ReaderViews (see reader_views.h).
#include "effect/reader_views.h"

namespace tapestrine::effect {

ReaderViews::ReaderViews() {
    for (Made& made : made_) made.view = std::make_unique<FoldedView>(true);
}

bool ReaderViews::rulesRun(const FoldedView& view, bool running) noexcept {
    for (Made& made : made_) {
        if (made.view.get() != &view) continue;
        // Counted while the thread is named, so a read on this thread that looks finds it.
        if (running) running_.fetch_add(1, std::memory_order_relaxed);
        made.runner.store(running ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_relaxed);
        if (!running) running_.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

const dsp::EngineValues* ReaderViews::runningHere() const noexcept {
    const std::thread::id self = std::this_thread::get_id();
    for (const Made& made : made_) {
        if (made.runner.load(std::memory_order_relaxed) == self) return &made.view->values();
    }
    return nullptr;
}

}  // namespace tapestrine::effect
