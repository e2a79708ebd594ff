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
    if (GateWatch* watch = watch_.load(std::memory_order_acquire); watch && !heldByThisThread()) watch->takeThatWaits();
    for (int tries = 0; !tryLock(); ++tries) {
        if (tries < kYieldingTries) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kTrySleep);
        }
    }
}

void EngineGate::lockAfterWaitingChanges(const HostTempoAnswer* asked) {
    if (!heldByThisThread()) applyWaitingOnce(asked);
    lock();
}

void EngineGate::unlock() noexcept {
    leave(true);
}

void EngineGate::applyWaitingOnce(const HostTempoAnswer* asked) noexcept {
    // What waits when we look; what arrives later waits for the next one, so a thread that keeps
    // leaving changes never keeps this one here. Once resumed what waits is the blocks' to apply.
    if (!waiting_.changesWaiting() || waiting_.blocksMayCome()) return;
    // Nothing of ours is held: the host may be asked now, for the rules of the pass.
    const HostTempoAnswer answer = asked ? *asked : waiting_.askHostTempoForWaitingChanges();
    // Another thread took the gate meanwhile: it applies them as it lets go.
    if (!tryLock()) return;
    if (holdDepth_ == 0) passUnderTryHold(answer);
    letGo();
}

bool EngineGate::passUnderTryHold(const HostTempoAnswer& asked) noexcept {
    // Whether blocks may come is decided here, under the gate: a resume takes the gate first.
    if (waiting_.blocksMayCome() || dsp::blocksRunning(engine_) || !dsp::tryHoldProcessing(engine_)) return false;
    holdDepth_ = 1;
    quiet_ = true;
    waiting_.applyWaitingChanges(&asked);
    waiting_.ownerLetsGo();
    dsp::releaseProcessing(engine_);
    quiet_ = false;
    holdDepth_ = 0;
    return true;
}

void EngineGate::leave(bool applyWaiting) noexcept {
    if (lockDepth_ > 1) {
        --lockDepth_;
        return;
    }
    letGo();
    if (applyWaiting) applyWaitingOnce();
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
    if (GateWatch* watch = watch_.load(std::memory_order_acquire)) watch->beforeTryHold();
    if (!tryLock()) return false;
    if (holdDepth_ > 0 && quiet_) {
        ++holdDepth_;
        return true;
    }
    // Whether blocks may come is decided here, under the gate: a resume takes the gate before it lets
    // blocks come, so none starts under this hold; once resumed, a block may start at any moment, and
    // one that met the hold would pass its input through, whatever the caller saw before it came here.
    if (holdDepth_ == 0 && !waiting_.blocksMayCome() && !dsp::blocksRunning(engine_) &&
        dsp::tryHoldProcessing(engine_)) {
        holdDepth_ = 1;
        quiet_ = true;
        return true;
    }
    // Refused: nothing taken, nothing applied; the caller leaves its change for whoever comes next.
    leave(false);
    return false;
}

void EngineGate::release() noexcept {
    bool passed = false;
    if (holdDepth_ == 1) {
        // Still the owner: what other threads left meanwhile is applied, once, before blocks return,
        // unless a rule among them needs the host's tempo, which may not be asked with the gate
        // held: then the pass follows once the gate is let go.
        if (quiet_) {
            if (!waiting_.changesWaiting()) {
                passed = true;
            } else if (!waiting_.waitingChangesNeedHostTempo()) {
                waiting_.applyWaitingChanges(nullptr);
                passed = true;
            }
            waiting_.ownerLetsGo();
        }
        dsp::releaseProcessing(engine_);
        quiet_ = false;
    }
    --holdDepth_;
    leave(!passed);  // no second pass after the holder's own
}

}  // namespace tapestrine::effect
