// EngineGate (see engine_gate.h).
#include "effect/engine_gate.h"

#include <chrono>
#include <thread>

#include "effect/dsp/engine_hold.h"
#include "effect/dsp/rule_turn.h"

namespace tapestrine::effect {
namespace {

// Tries that only yield before the wait starts to sleep: the audio thread holds the token for
// microseconds, another host operation for up to a rate change.
constexpr int kYieldingTries = 64;
constexpr std::chrono::microseconds kTrySleep{200};

}  // namespace

bool EngineGate::ownedByThisThread() const noexcept {
    return dsp::ownsRules(engine_);
}

void EngineGate::lock() {
    if (ownedByThisThread()) {
        if (lockDepth_ > 0) ++lockDepth_;  // else the audio thread's turn: nothing to count
        return;
    }
    for (int tries = 0; !dsp::tryRules(engine_); ++tries) {
        if (tries < kYieldingTries) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kTrySleep);
        }
    }
    lockDepth_ = 1;
}

bool EngineGate::tryLock() {
    if (ownedByThisThread()) {
        if (lockDepth_ > 0) ++lockDepth_;
        return true;
    }
    if (!dsp::tryRules(engine_)) return false;
    lockDepth_ = 1;
    return true;
}

void EngineGate::unlock() {
    if (inAudioTurn()) return;
    const bool outermost = lockDepth_ == 1;
    unlockOnce();
    // A change another thread left after this thread's last look, refused the gate because this
    // thread had it: applied here, since no block will take it.
    while (outermost && waiting_.changesWaiting() && !dsp::blocksRunning(engine_) && tryLock()) unlockOnce();
}

void EngineGate::unlockOnce() {
    if (lockDepth_ > 1) {
        --lockDepth_;
        return;
    }
    if (!dsp::blocksRunning(engine_) && waiting_.changesWaiting()) waiting_.applyWaitingChanges();
    lockDepth_ = 0;
    dsp::markRulesChanged(engine_);
    dsp::releaseRules(engine_);
}

bool EngineGate::hold() {
    if (inAudioTurn()) return true;  // inside a block: the engine is the caller's already
    lock();
    if (holdDepth_++ == 0) quiet_ = dsp::holdProcessing(engine_);
    return quiet_;
}

void EngineGate::release() {
    if (inAudioTurn()) return;
    if (--holdDepth_ == 0) dsp::releaseProcessing(engine_);
    unlock();
}

}  // namespace tapestrine::effect
