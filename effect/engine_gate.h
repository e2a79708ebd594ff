// EngineGate: how the effect's host and GUI threads take turns on its engine, and how one of them
// becomes the owner of the engine's state while no block runs.
//
// The engine's state has one owner at any moment: the audio thread inside a block or its events
// (effect/dsp/engine_hold.h), or a thread holding this gate with a quiet hold (it raised the
// engine's hold and saw no block running). Only the owner runs the parameter rules and writes what
// blocks read. The audio thread never takes the gate: the gate only orders the other threads
// among themselves.
//
// The gate is a token that knows its holder, so an operation may call another on the same thread
// (a program load's setParameter calls, a rate change's reverb set-up). lock() waits (yielding,
// then sleeping) while another thread holds it; tryLock() never waits. hold() takes the gate and
// keeps blocks out of the engine, waiting (at most kBlockWaitLimit) for the block in progress:
// quiet when no block runs any more. A hold that gave up waiting for a stalled block keeps blocks
// out but owns nothing: its caller leaves what it would write for the next block start.
// tryHold() takes the gate and a quiet hold without waiting, or nothing; it takes one only while the
// effect is suspended, as seen under the gate (a resume takes the gate before blocks may come), so no
// block can start under it: once resumed, no thread but the audio thread takes the engine for a change.
//
// Changes a thread could not apply wait in WaitingChanges for the next block start, which applies
// them. Once the host has resumed, blocks may come at any moment, and a block that met a hold would
// pass its input through: the engine is the blocks', and what waits for them shows by readers folding
// it onto copies of their own of what the engine published (effect/folded_view.h), which never take
// the gate. While suspended no block comes: whoever comes next applies them to the engine itself,
// through a try-hold, as a quiet hold applies what waits before it lets go: a reader or loader of the
// programs before it takes the gate (lockAfterWaitingChanges), an outermost unlock after it has let
// go, the editor's idle (showWaitingChanges), a save (lockAfterEveryWaitingChange). Their rules may
// need the host's tempo, which is never asked with the gate held: a pass that is not already under a
// holder who asked is made with nothing of ours held, after asking (a quiet hold that did not ask
// leaves its pass for after it has let go). Whoever applies them takes what waits when it looks,
// never more: changes left meanwhile wait for the next one, so a call on the host's audio thread does
// a bounded amount of work however fast other threads leave changes. No mutex; nothing here
// allocates.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "effect/dsp/engine_state.h"
#include "effect/host_tempo.h"

namespace tapestrine::effect {

// Changes other threads left while they could not own the engine (the effect's pending changes),
// and what the owner does before it lets go.
class WaitingChanges {
public:
    virtual ~WaitingChanges() = default;
    virtual bool changesWaiting() const noexcept = 0;
    // Where the next change left will stand among all changes (any thread).
    virtual uint32_t nextChangePlace() const noexcept = 0;
    // Every change that stands before `place` is applied and what its owner did published (any
    // thread); once true, what its owner stored is visible to the caller.
    virtual bool changesAppliedBefore(uint32_t place) const noexcept = 0;
    // Called by the engine's owner: true when the rules of a waiting change need the host's tempo
    // and the owner has not asked it.
    virtual bool waitingChangesNeedHostTempo() const noexcept = 0;
    // Called with nothing of ours held, just before a pass: the host's tempo when a waiting
    // change's rule needs it, otherwise nothing asked.
    virtual HostTempoAnswer askHostTempoForWaitingChanges() noexcept = 0;
    // Called by the engine's owner: applies them, in the order they were made, through the rules;
    // with `asked`, the rules use that answer (asked before the pass's hold was taken).
    virtual void applyWaitingChanges(const HostTempoAnswer* asked) noexcept = 0;
    // Called by a quiet hold's holder as it lets go: publishes what texts and read-backs show.
    virtual void ownerLetsGo() noexcept = 0;
    // Blocks may come (any thread): the host has resumed the effect and not suspended it since. Then
    // the engine is the blocks': no other thread holds it for a parameter change.
    virtual bool blocksMayCome() const noexcept = 0;
    // While blocks may come, with nothing of ours held: the waiting changes folded onto a reader's copy
    // (effect/folded_view.h), so that the editor hears what they do; the rules of a change whose
    // maker could not ask the host's tempo read `asked`.
    virtual void foldWaitingChanges(const HostTempoAnswer& asked) noexcept = 0;
};

// What a test sees of the gate, on the thread that does it: every outermost lock() (also through
// hold() and lockAfterWaitingChanges()), and every tryHold() before it looks. Such a take waits while
// another thread holds the gate, so setParameter and the audio thread never make one; a test counts
// them instead of timing the calls, and may stop a try-hold to let another thread resume meanwhile.
// The product installs none.
class GateWatch {
public:
    virtual ~GateWatch() = default;
    virtual void takeThatWaits() noexcept = 0;
    // Each tryHold(), before it looks at the gate, on the thread that tries: a caller that saw the
    // effect suspended and has not yet held anything.
    virtual void beforeTryHold() noexcept {}
};

class EngineGate {
public:
    EngineGate(dsp::EngineState& engine, WaitingChanges& waiting) noexcept : engine_(engine), waiting_(waiting) {}
    EngineGate(const EngineGate&) = delete;
    EngineGate& operator=(const EngineGate&) = delete;

    // Waits for the other threads; nested calls on one thread pass at once.
    void lock();
    // lock(), after one pass over the waiting changes while suspended and this thread holds nothing
    // yet (the host asked first, as at an unlock, unless the caller hands over what it asked): what
    // the holder then reads or replaces comes after every change made before it.
    void lockAfterWaitingChanges(const HostTempoAnswer* asked = nullptr);
    // For a save or the editor's open (a host or GUI thread, which may wait): lock(), while suspended
    // once every change left before the call is applied by this thread's pass under the gate (a
    // change still being left, or a block stalled in progress, is waited for no longer than the stall
    // limit and kBlockWaitLimit); once resumed at once, the caller folding what waits itself. Nested
    // calls on one thread pass at once.
    void lockAfterEveryWaitingChange();
    // Never waits (the editor's idle, a setter once processing counts as paused): shows the changes
    // that wait once, with the answer of the host's tempo the caller asked (`asked`; else asked here
    // when a waiting change needs it): while suspended applied under a try-hold, once resumed folded
    // onto a reader's copy, for the editor to hear what they do. Nothing while this thread holds the
    // gate, or while suspended another one does: false then, true otherwise.
    bool showWaitingChanges(const HostTempoAnswer* asked = nullptr) noexcept;
    // lock() without waiting: false when another thread holds the gate (nothing taken then).
    bool tryLock() noexcept;
    // The outermost unlock applies waiting changes, once, while no block runs to take them.
    void unlock() noexcept;
    // The calling thread holds the gate (any thread). A free gate answers without asking for the
    // thread's id (a host's audio thread automating between blocks finds it free; every reader asks).
    bool heldByThisThread() const noexcept {
        if (taken_.load(std::memory_order_relaxed) == 0) return false;
        return holder_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    // The calling thread holds a quiet hold: it owns the engine's state (any thread).
    bool ownedByThisThread() const noexcept { return heldByThisThread() && holdDepth_ > 0 && quiet_; }

    // lock(), then keeps blocks out of the engine. True (quiet) when no block runs; false when a
    // block was still running after the wait limit (blocks stay out all the same, but the caller
    // owns nothing). Nested holds on one thread pass at once and report the first one's answer.
    bool hold();
    // The gate and a quiet hold, without waiting, or nothing (false, with nothing applied). Refused
    // while blocks may come (the host has resumed the effect and not suspended it since, as seen with
    // the gate taken), while another thread holds the gate, while blocks run, under this thread's own
    // hold that is not quiet, and when a block is in progress. True pairs with release().
    bool tryHold() noexcept;
    // Ends a hold; the outermost quiet hold first applies the waiting changes, once (or, when their
    // rules need the host's tempo that the holder did not ask, once it has let go of the gate).
    void release() noexcept;

    // Tests only (nullptr ends it). Read only where a take may wait, so it costs the paths that never
    // wait nothing.
    void watchForTesting(GateWatch* watch) noexcept { watch_.store(watch, std::memory_order_release); }

private:
    // Once the gate is let go, while suspended: the waiting changes, applied once under a try-hold
    // after the host was asked what their rules need (or with `asked`, asked by the caller).
    void applyWaitingOnce(const HostTempoAnswer* asked = nullptr) noexcept;
    // Holding the gate (and no hold): while suspended, the pass under a try-hold with the answer
    // asked before the gate was taken. False when blocks may come, run or a block is in progress
    // (nothing applied then).
    bool passUnderTryHold(const HostTempoAnswer& asked) noexcept;
    // unlock(), the outermost one applying the waiting changes only when asked (a holder that has
    // just made its own pass does not make a second one).
    void leave(bool applyWaiting) noexcept;
    void letGo() noexcept;

    dsp::EngineState& engine_;
    WaitingChanges& waiting_;
    // Free (0) or taken (1).
    std::atomic<uint8_t> taken_{0};
    std::atomic<std::thread::id> holder_{};  // none while the gate is free
    std::atomic<GateWatch*> watch_{nullptr};
    // Touched only by the holder.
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

    // No block runs: the holder owns the engine's state and may replace buffers.
    bool quiet() const noexcept { return quiet_; }

private:
    EngineGate& gate_;
    bool quiet_;
};

}  // namespace tapestrine::effect
