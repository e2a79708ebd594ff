// EngineGate: saves and readers while the host has stopped calling process without suspending (see
// engine_gate.h). The waits look at the tick count and sleep through the platform's clock, so a
// test's clock decides when a pause is taken.
#include "effect/dsp/engine_hold.h"
#include "effect/engine_gate.h"
#include "platform/os/clock.h"

namespace tapestrine::effect {
namespace {

// Between two looks at the changes and the block-start count: far shorter than any stall limit.
constexpr uint32_t kPollMs = 1;

}  // namespace

void EngineGate::lockAfterEveryWaitingChange(BlockStartWatch& watch) {
    if (heldByThisThread()) {
        lock();
        return;
    }
    const uint32_t place = waiting_.nextChangePlace();
    const uint32_t began = os::tickCountMs();
    const uint32_t limit = watch.stallLimit() + uint32_t(dsp::kBlockWaitLimit.count());
    while (waiting_.changesShowingBefore(place) && !os::ticksElapsedMoreThan(os::tickCountMs(), began, limit)) {
        if (dsp::blocksRunning(engine_)) {
            // The next block start applies them and the block's end publishes them; with no block
            // start for the stall limit, processing is paused and the pass is this thread's.
            if (watch.stalled(dsp::blockStartCount(engine_), os::tickCountMs())) {
                dsp::markBlocksStopped(engine_);
            } else {
                os::sleepMs(kPollMs);
            }
            continue;
        }
        // Nothing of ours is held: the host may be asked now, for the rules of the pass, which
        // is made with the gate held, so that no other thread's turn comes between it and the save.
        const HostTempoAnswer asked = waiting_.askHostTempoForWaitingChanges();
        lock();
        if (passUnderTryHold(asked) && !waiting_.changesShowingBefore(place)) return;
        leave(false);
        // A block in progress (one that entered before the pause was taken) ends soon, or raises
        // blocks running again.
        os::sleepMs(kPollMs);
    }
    lock();
}

void EngineGate::applyWaitingIfProcessingPaused(BlockStartWatch& watch) noexcept {
    if (!waiting_.changesWaiting() || !dsp::blocksRunning(engine_) || heldByThisThread()) return;
    if (!watch.stalled(dsp::blockStartCount(engine_), os::tickCountMs())) return;
    dsp::markBlocksStopped(engine_);
    applyWaitingOnce();
}

}  // namespace tapestrine::effect
