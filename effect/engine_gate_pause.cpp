// EngineGate: saves and the editor's open while suspended, and the editor's idle and setters that show
// the changes waiting (see engine_gate.h). The waits look at the tick count and sleep through the
// platform's clock, so a test's clock decides when they give up.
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
    // Once resumed the engine is the blocks': the caller folds what waits onto a copy of its own.
    while (!waiting_.blocksMayCome() && !waiting_.changesAppliedBefore(place) &&
           !os::ticksElapsedMoreThan(os::tickCountMs(), began, limit)) {
        // Nothing of ours is held: the host may be asked now, for the rules of the pass, which is
        // made with the gate held, so that no other thread's turn comes between it and the caller's.
        const HostTempoAnswer asked = waiting_.askHostTempoForWaitingChanges();
        lock();
        if (passUnderTryHold(asked) && waiting_.changesAppliedBefore(place)) return;
        // Resumed meanwhile: the caller folds what waits.
        if (waiting_.blocksMayCome()) return;
        leave(false);
        // A change still being left, or a block in progress, ends soon.
        os::sleepMs(kPollMs);
    }
    lock();
}

bool EngineGate::showWaitingChanges(const HostTempoAnswer* asked) noexcept {
    if (heldByThisThread() || !waiting_.changesWaiting()) return true;
    // Nothing of ours is held: the host may be asked now, for the rules of the fold or pass.
    const HostTempoAnswer answer = asked ? *asked : waiting_.askHostTempoForWaitingChanges();
    if (waiting_.blocksMayCome()) {
        waiting_.foldWaitingChanges(answer);
        return true;
    }
    // Another thread holds the gate: it applies them as it lets go.
    if (!tryLock()) return false;
    passUnderTryHold(answer);
    letGo();
    return true;
}

}  // namespace tapestrine::effect
