// EngineGate (see engine_gate.h).
#include "effect/engine_gate.h"

#include <thread>

#include "effect/dsp/engine_hold.h"
#include "effect/dsp/rule_turn.h"

namespace tapestrine::effect {
namespace {

// In the static TLS block where the format has one: a dynamic TLS variable of a library the host
// loads at run time is allocated on each thread's first touch, which would be the audio thread's
// first block (and it would outlive the library's unloading in the sanitizers' bookkeeping).
#if defined(__ELF__)
#define TAPESTRINE_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define TAPESTRINE_STATIC_TLS
#endif

TAPESTRINE_STATIC_TLS thread_local int audioCallbackDepth = 0;

}  // namespace

EngineGate::AudioScope::AudioScope() noexcept {
    ++audioCallbackDepth;
}

EngineGate::AudioScope::~AudioScope() {
    --audioCallbackDepth;
}

bool EngineGate::onAudioThread() noexcept {
    return audioCallbackDepth > 0;
}

void EngineGate::lock() {
    if (onAudioThread()) return;
    mutex_.lock();
    if (lockDepth_++ == 0) {
        // The audio thread holds the token for microseconds at a time and never waits for it.
        while (!dsp::tryRules(engine_)) std::this_thread::yield();
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
}

bool EngineGate::tryLock() {
    if (onAudioThread()) return true;
    if (!mutex_.try_lock()) return false;
    if (lockDepth_ == 0) {
        if (!dsp::tryRules(engine_)) {
            mutex_.unlock();
            return false;
        }
        owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    ++lockDepth_;
    return true;
}

void EngineGate::unlock() {
    if (onAudioThread()) return;
    const bool outermost = lockDepth_ == 1;
    unlockOnce();
    // A change another thread left after this thread's last look, refused the gate because this
    // thread had it: applied here, since no block will take it.
    while (outermost && waiting_.changesWaiting() && !dsp::blocksRunning(engine_) && tryLock()) unlockOnce();
}

void EngineGate::unlockOnce() {
    if (lockDepth_ == 1) {
        if (!dsp::blocksRunning(engine_) && waiting_.changesWaiting()) waiting_.applyWaitingChanges();
        owner_.store(std::thread::id{}, std::memory_order_relaxed);
        dsp::markRulesChanged(engine_);
        dsp::releaseRules(engine_);
    }
    --lockDepth_;
    mutex_.unlock();
}

bool EngineGate::hold() {
    if (onAudioThread()) return true;  // inside a block: the engine is the caller's already
    lock();
    if (holdDepth_++ == 0) quiet_ = dsp::holdProcessing(engine_);
    return quiet_;
}

void EngineGate::release() {
    if (onAudioThread()) return;
    if (--holdDepth_ == 0) dsp::releaseProcessing(engine_);
    unlock();
}

}  // namespace tapestrine::effect
