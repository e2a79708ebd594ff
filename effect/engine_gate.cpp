// EngineGate (see engine_gate.h).
#include "effect/engine_gate.h"

#include <chrono>

#include "effect/dsp/engine_hold.h"

namespace tapestrine::effect {
namespace {

// Tries that only yield before the wait starts to sleep: another host operation holds the gate
// for up to a rate change.
constexpr int kYieldingTries = 64;
constexpr std::chrono::microseconds kTrySleep{200};

}  // namespace

bool EngineGate::heldByThisThread() const noexcept {
    // A free gate answers without asking for the thread's id (a host's audio thread automating
    // between blocks finds it free).
    if (taken_.load(std::memory_order_relaxed) == 0) return false;
    return holder_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool EngineGate::tryLock() noexcept {
    if (heldByThisThread()) {
        ++lockDepth_;
        return true;
    }
    uint8_t free = 0;
    if (!taken_.compare_exchange_strong(free, 1, std::memory_order_seq_cst, std::memory_order_seq_cst)) return false;
    holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    lockDepth_ = 1;
    return true;
}

void EngineGate::lock() {
    for (int tries = 0; !tryLock(); ++tries) {
        if (tries < kYieldingTries) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kTrySleep);
        }
    }
}

void EngineGate::unlock() noexcept {
    if (lockDepth_ > 1) {
        --lockDepth_;
        return;
    }
    for (;;) {
        bool refused = false;
        if (waiting_.changesWaiting() && !dsp::blocksRunning(engine_)) {
            if (dsp::tryHoldProcessing(engine_)) {
                waiting_.applyWaitingChanges();
                waiting_.ownerLetsGo();
                dsp::releaseProcessing(engine_);
            } else {
                refused = true;  // a block or its events run: the next block start applies them
            }
        }
        letGo();
        // A change left after the look above by a thread that found the gate taken.
        if (refused || !waiting_.changesWaiting() || dsp::blocksRunning(engine_) || !tryLock()) return;
    }
}

void EngineGate::letGo() noexcept {
    lockDepth_ = 0;
    holder_.store(std::thread::id{}, std::memory_order_relaxed);
    taken_.store(0, std::memory_order_seq_cst);
}

bool EngineGate::hold() {
    lock();
    if (holdDepth_++ == 0) quiet_ = dsp::holdProcessing(engine_);
    return quiet_;
}

bool EngineGate::tryHold() noexcept {
    if (!tryLock()) return false;
    if (holdDepth_ > 0 && quiet_) {
        ++holdDepth_;
        return true;
    }
    if (holdDepth_ == 0 && !dsp::blocksRunning(engine_) && dsp::tryHoldProcessing(engine_)) {
        holdDepth_ = 1;
        quiet_ = true;
        return true;
    }
    unlock();
    return false;
}

void EngineGate::release() noexcept {
    if (holdDepth_ == 1) {
        // Still the owner: what other threads left meanwhile is applied before blocks return.
        if (quiet_) {
            if (waiting_.changesWaiting()) waiting_.applyWaitingChanges();
            waiting_.ownerLetsGo();
        }
        dsp::releaseProcessing(engine_);
        quiet_ = false;
    }
    --holdDepth_;
    unlock();
}

}  // namespace tapestrine::effect
