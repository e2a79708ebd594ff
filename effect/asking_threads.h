// AskingThreads: the threads that are inside a question to the host right now, each marked in a
// slot of its own, so that a host which changes a parameter from inside its answer is not asked
// again on that thread (no recursion), while any other thread asking at the same moment still is.
// A thread only ever clears its own mark, so two threads that ask at once never lose or keep each
// other's. Lock-free, allocation-free; any thread, the audio thread included.
#pragma once

#include <atomic>
#include <thread>

namespace tapestrine::effect {

class AskingThreads {
public:
    // More threads than hosts use to call one instance at once.
    static constexpr int kSlots = 16;

    AskingThreads() noexcept {
        for (auto& slot : slots_) slot.store(std::thread::id{}, std::memory_order_relaxed);
    }
    AskingThreads(const AskingThreads&) = delete;
    AskingThreads& operator=(const AskingThreads&) = delete;

    // Marks the calling thread. False, with nothing marked, when it is already marked (the question
    // it is inside would recurse) or when every slot is taken (too many threads asking: this one is
    // not asked, rather than asked without a guard).
    bool enter() noexcept {
        const std::thread::id me = std::this_thread::get_id();
        for (const auto& slot : slots_) {
            if (slot.load(std::memory_order_relaxed) == me) return false;
        }
        for (auto& slot : slots_) {
            std::thread::id free{};
            if (slot.compare_exchange_strong(free, me, std::memory_order_relaxed)) return true;
        }
        return false;
    }

    // Clears the calling thread's mark (after a true enter()).
    void leave() noexcept {
        const std::thread::id me = std::this_thread::get_id();
        for (auto& slot : slots_) {
            if (slot.load(std::memory_order_relaxed) == me) {
                slot.store(std::thread::id{}, std::memory_order_relaxed);
                return;
            }
        }
    }

private:
    std::atomic<std::thread::id> slots_[kSlots];
    static_assert(std::atomic<std::thread::id>::is_always_lock_free, "marking a thread must never take a lock");
};

}  // namespace tapestrine::effect
