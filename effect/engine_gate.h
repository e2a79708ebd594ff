// EngineGate: how the effect's non-audio threads take turns on its engine, and keep the audio
// thread out of it while they replace buffers or a program.
//
// The gate is the rules token (effect/dsp/rule_turn.h): operations of host and GUI threads that
// touch the engine (rate changes, resume, suspend, release, program loads, the reverb set-up,
// parameter changes) run one at a time holding it, and since the token knows its holder, one such
// operation may call another on the same thread. lock() waits (yielding, then sleeping) while
// another thread holds the token: another host operation, or the audio thread for a block start
// or a learned controller. Unlocking moves the rules' generation, so the next block takes over
// whatever changed. Those that replace memory or a whole program also hold the engine
// (effect/dsp/engine_hold.h): blocks pass their input through until the hold is released, and the
// hold waits (at most kBlockWaitLimit) for the block in progress to end.
//
// The audio thread never waits: it takes the token only by trying it once per callback, and
// inside its turn lock and hold pass at once, as the engine's rules allow. A parameter change of
// another thread never waits either: it tries the gate once (tryLock) and, refused, leaves its
// change for whoever runs the rules next. The outermost holder applies such changes before it lets
// go while no block runs to take them (WaitingChanges). No mutex; nothing here allocates.
#pragma once

#include "effect/dsp/engine_state.h"

namespace tapestrine::effect {

// Changes other threads left while they could not run the rules (the effect's pending changes).
class WaitingChanges {
public:
    virtual ~WaitingChanges() = default;
    virtual bool changesWaiting() const noexcept = 0;
    // Called by the gate's holder: applies them, in index order, through the rules.
    virtual void applyWaitingChanges() noexcept = 0;
};

class EngineGate {
public:
    EngineGate(dsp::EngineState& engine, WaitingChanges& waiting) noexcept : engine_(engine), waiting_(waiting) {}
    EngineGate(const EngineGate&) = delete;
    EngineGate& operator=(const EngineGate&) = delete;

    // Waits for the other operations; nested calls on one thread pass at once.
    void lock();
    // Applies the waiting changes when it is the outermost unlock and no block runs to take them.
    void unlock();
    // lock() without waiting: false when another thread holds the token (nothing taken then).
    bool tryLock();
    // The calling thread holds the gate, or is the audio thread in its turn at the rules (any
    // thread; no lock).
    bool ownedByThisThread() const noexcept;

    // lock(), then keeps blocks out of the engine. True when no block runs; false when a block was
    // still running after the wait limit (blocks stay out all the same, but what that block may use
    // must be left as it is). Nested holds on one thread pass at once and report the first one's
    // answer.
    bool hold();
    void release();

private:
    // Inside the audio thread's turn: lock, unlock, hold and release pass.
    bool inAudioTurn() const noexcept { return ownedByThisThread() && lockDepth_ == 0; }
    // The outermost unlock: the waiting changes applied, the token let go.
    void unlockOnce();

    dsp::EngineState& engine_;
    WaitingChanges& waiting_;
    // Touched only by the token's holder.
    int lockDepth_ = 0;
    int holdDepth_ = 0;
    bool quiet_ = false;
};

// lock() / unlock() for a scope.
class GateLock {
public:
    explicit GateLock(EngineGate& gate) : gate_(gate) { gate_.lock(); }
    ~GateLock() { gate_.unlock(); }
    GateLock(const GateLock&) = delete;
    GateLock& operator=(const GateLock&) = delete;

private:
    EngineGate& gate_;
};

// hold() / release() for a scope.
class GateHold {
public:
    explicit GateHold(EngineGate& gate) : gate_(gate), quiet_(gate.hold()) {}
    ~GateHold() { gate_.release(); }
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;

    // No block runs: buffers may be replaced.
    bool quiet() const noexcept { return quiet_; }

private:
    EngineGate& gate_;
    bool quiet_;
};

}  // namespace tapestrine::effect
