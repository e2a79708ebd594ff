// EngineGate: saves while the host has stopped calling process without suspending, and readers that
// show the changes waiting (see engine_gate.h). The waits look at the tick count and sleep through the platform's clock, so a
// test's clock decides when a pause is taken.
#include "effect/dsp/engine_hold.h"
#include "effect/engine_gate.h"
#include "platform/os/clock.h"

namespace tapestrine::effect {
namespace {

// Between two looks at the changes and the last block start: far shorter than any stall limit.
constexpr uint32_t kPollMs = 1;

}  // namespace

void EngineGate::lockAfterEveryWaitingChange() {
    if (heldByThisThread()) {
        lock();
        return;
    }
    const uint32_t place = waiting_.nextChangePlace();
    const uint32_t began = os::tickCountMs();
    const uint32_t limit =
        engine_.stallLimitMs.load(std::memory_order_relaxed) + uint32_t(dsp::kBlockWaitLimit.count());
    while (waiting_.changesShowingBefore(place) && !os::ticksElapsedMoreThan(os::tickCountMs(), began, limit)) {
        // Nothing of ours is held: the host may be asked now, for the rules of the preview or pass,
        // which is made with the gate held, so that no other thread's turn comes between it and the
        // save. Once resumed, whether or not blocks run, that is the preview of what the next block
        // start applies, which the save then writes.
        const HostTempoAnswer asked = waiting_.askHostTempoForWaitingChanges();
        lock();
        if (showWaiting(asked) && !waiting_.changesShowingBefore(place)) return;
        leave(false);
        // A change still being left, or a block in progress while suspended, ends soon.
        os::sleepMs(kPollMs);
    }
    lock();
}

bool EngineGate::showWaitingChanges(const HostTempoAnswer* asked) noexcept {
    if (heldByThisThread() || !waiting_.changesWaiting()) return true;
    // Nothing of ours is held: the host may be asked now, for the rules of the preview or pass.
    const HostTempoAnswer answer = asked ? *asked : waiting_.askHostTempoForWaitingChanges();
    // Another thread holds the gate: it shows them as it lets go, or its own look holds them.
    if (!tryLock()) return false;
    showWaiting(answer);
    letGo();
    return true;
}

}  // namespace tapestrine::effect
