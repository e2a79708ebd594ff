// VEK417's parameter operations: setParameter, setParameterInternal, mirrorParameters,
// restartTapFade, the owner's publication and the audio thread's own changes, over the engine-level
// rules of parameter_application.h (the read operations are effect/vek417_latest_view.cpp's).
//
// Callers: the host (any thread it sets or reads parameters from), the editor (GUI thread), the
// preset system's program application, and the audio thread (learned MIDI controllers, the block
// start). Only the engine's owner runs the rules (applyAsOwner; effect/engine_gate.h). setParameter
// never waits and takes no lock: under this thread's quiet hold, or through a try-hold while
// suspended, it applies the change at once (with one pass over the changes that wait); otherwise it
// leaves it for the owner (the next block start, or the gate's holder), and readers fold it onto copies
// of their own (effect/vek417_fold.cpp): at once while no block takes it, at the next read while
// blocks run.
// Every owner hands the rules the host's tempo as it asked it before it entered (ownerTempo), or as a
// change's maker asked it, so the rules never call the host. No allocation; the hooks objects live on the caller's stack
// (effect/vek417_rule_hooks.h).
#include <cmath>
#include <thread>

#include "effect/dsp/block_frame.h"
#include "effect/dsp/block_start.h"
#include "effect/dsp/engine_hold.h"
#include "effect/host_tempo.h"
#include "effect/parameter_application.h"
#include "effect/private_indices.h"
#include "effect/vek417.h"
#include "effect/vek417_rule_hooks.h"
#include "parameters/parameter_table.h"

namespace {

using tapestrine::effect::EngineRuleHooks;
using HostTempo = tapestrine::effect::ParameterHooks::HostTempo;
using tapestrine::dsp::TapGroups;
using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::ruleReadsHostTempo;

}  // namespace

void VEK417::setParameter(VstInt32 index, float value) {
    if (index < 0 || index > tapestrine::effect::kLastEffectIndex || !std::isfinite(value)) return;
    if (index == kTapPad) tellTap(value);
    // This thread's quiet hold (a program load, a resume): the rules run here, older values first.
    // A program load's own values leave what other threads changed meanwhile waiting: those come
    // after the whole program, as the hold lets go, as ordinary changes the program stores.
    if (gate.ownedByThisThread()) {
        if (!isApplyingPreset()) applyPendingChanges();
        applyChange(index, value);
        return;
    }
    const bool heldHere = gate.heldByThisThread();
    const bool suspendedBeforeAsking = !blocksMayCome();
    // No block takes it: suspended, none since the resume, or processing counts as paused.
    const bool showNow = !tapestrine::dsp::blocksTakeChanges(engine);
    // The host is asked now, while this thread holds nothing of ours: a TimeMode or Tempo change
    // keeps the answer (the tempo of its arrival) for its rules, whoever applies them; the answer also
    // serves, once, the changes that wait without one.
    HostTempoAnswer asked;
    if (!heldHere && (ruleReadsHostTempo(index) || (showNow && pendingChanges.unansweredTempoRuleWaiting())))
        asked = askHostTempo();
    // Suspended: no block comes. This thread becomes the owner for one pass over the waiting changes,
    // this one the last of them, when it can take a quiet hold at once. The try-hold looks again under
    // the gate: a resume that came meanwhile (the host may have taken its time to answer) refuses it,
    // and the change waits as any change does once resumed.
    if (suspendedBeforeAsking && gate.tryHold()) {
        takeHostTempoAnswer(asked);
        pendingChanges.leave(index, value, &asked);
        gate.release();
        return;
    }
    // Resumed: the engine is the blocks', and a block that met a hold would pass its input through.
    // The change waits for the next block start; while no block takes it, what it does shows at once,
    // folded onto a reader's copy (or, suspended, applied by the gate's holder as it lets go); while
    // blocks run, at the next read (effect/vek417_latest_view.cpp).
    handOverChange(index, value, &asked);
    if (!tapestrine::dsp::blocksTakeChanges(engine)) {
        if (!heldHere) {
            gate.showWaitingChanges(&asked);
        } else if (blocksMayCome()) {
            foldWaitingChanges(asked);
        }
    }
}

HostTempoAnswer VEK417::askHostTempo() noexcept {
    if (!askingThreads.enter()) {
        HostTempoAnswer refused;
        refused.asked = HostTempoAnswer::Asked::kRefused;
        return refused;
    }
    const HostTempoAnswer answer = HostTempoAnswer::from(getTimeInfo(kVstTempoValid));
    askingThreads.leave();
    return answer;
}

HostTempo VEK417::hostTempoForRules(float& bpm) noexcept {
    return tapestrine::effect::rulesViewOf(ownerTempo, bpm);
}

bool VEK417::needsHostTempoAnswer(VstInt32 index) const noexcept {
    return ownerTempo.asked == HostTempoAnswer::Asked::kNo &&
           (ruleReadsHostTempo(index) || pendingChanges.unansweredTempoRuleWaiting());
}

bool VEK417::waitingChangesNeedHostTempo() const noexcept {
    return ownerTempo.asked == HostTempoAnswer::Asked::kNo && pendingChanges.unansweredTempoRuleWaiting();
}

HostTempoAnswer VEK417::askHostTempoForWaitingChanges() noexcept {
    return pendingChanges.unansweredTempoRuleWaiting() ? askHostTempo() : HostTempoAnswer{};
}

void VEK417::applyWaitingChanges(const HostTempoAnswer* asked) noexcept {
    if (asked) takeHostTempoAnswer(*asked);
    applyPendingChanges();
}

void VEK417::ownerLetsGo() noexcept {
    forgetHostTempoAnswer();
    publishShown();
}

void VEK417::handOverChange(VstInt32 index, float value, const HostTempoAnswer* asked) noexcept {
    // Readers fold it in at once; the host values and the program receive it from the rules, when
    // the owner applies it: a program load on another thread may be choosing the current program
    // right now.
    pendingChanges.leave(index, value, asked);
}

void VEK417::tellTap(float value) noexcept {
    if (EffectEditor* editor = getEffectEditor()) editor->setParameter(kTapPad, clampToParameterRange(kTapPad, value));
}

void VEK417::setParameterInternal(VstInt32 index, float value) {
    setParameter(index, value);
}

void VEK417::applyAsOwner(VstInt32 index, float value) noexcept {
    EngineRuleHooks hooks(*this);
    tapestrine::effect::applyParameter(engine, hooks, index, value);
}

void VEK417::applyChange(VstInt32 index, float value) noexcept {
    applyAsOwner(index, value);
    fitDelaysAsABlockStartWould();
}

void VEK417::fitDelaysAsABlockStartWould() noexcept {
    EngineRuleHooks hooks(*this);
    tapestrine::effect::fitAsABlockStartWould(engine, hooks);
}

void VEK417::settleAsABlockStartWould() noexcept {
    // A program's own delays are fitted by its first block, as the program stores them.
    if (isApplyingPreset()) return;
    EngineRuleHooks hooks(*this);
    tapestrine::effect::RuleBlockHooks blockHooks(hooks);
    tapestrine::dsp::settleTiming(engine, blockHooks);
}

void VEK417::publishShown() noexcept {
    // What the host reads back follows what is published, on every path: a block's end has mirrored
    // already; a quiet hold, a pass while processing is paused and an events turn mirror here, so a
    // value a rule derived (or quantised) reads back at once, as a restore of the save reads it.
    if (engine.mirrorPending) tapestrine::effect::mirrorParameters(engine);
    engine.shownChanged = false;
    // The block processor the rules chose, for processReplacing to pick before its block enters.
    const TapGroups groups = engine.multiFbOn     ? TapGroups::MultiFb
                             : engine.upperTapsOn ? TapGroups::Eight
                                                  : TapGroups::Four;
    engine.tapGroups.store(static_cast<uint8_t>(groups), std::memory_order_relaxed);
    pendingChanges.copyHeld(publishedHeld);
    views.publish(engine, publishedHeld);
    // Readers find what the owner took in what it published from now on: its entries may be reused.
    pendingChanges.releaseTaken();
}

void VEK417::mirrorParameters() {
    tapestrine::effect::mirrorParameters(engine);
}

void VEK417::restartTapFade(VstInt32 index) {
    if (index < kDelayTimeTap0 || index >= kDelayTimeTap0 + tapestrine::dsp::kTapCount) return;
    // Only while suspended at once (the try-hold looks again under the gate): once resumed, the
    // engine is the blocks'.
    if (!blocksMayCome() && gate.tryHold()) {
        tapestrine::effect::restartTapFade(engine, index);
        gate.release();
        return;
    }
    pendingChanges.leaveFadeRestarts(1u << (index - kDelayTimeTap0));
}

void VEK417::changeFromEvents(VstInt32 index, float value, bool owner, const HostTempoAnswer& asked) noexcept {
    if (!owner) {
        handOverChange(index, value, &asked);
        return;
    }
    applyPendingChanges();  // older values first
    applyChange(index, value);
}

void VEK417::applyPendingChanges() noexcept {
    EngineRuleHooks hooks(*this, true);
    const bool applied = pendingChanges.take(
        [&](int32_t index, float value, const HostTempoAnswer* arrival) {
            // Each as it would have been applied at once when it was made: a TimeMode or Tempo rule
            // with the host's tempo of then, and with the engine's tempo as it stands; the host's
            // newer tempo is the block start's to take over, after the whole pass.
            const HostTempoAnswer owners = ownerTempo;
            if (arrival) ownerTempo = *arrival;
            tapestrine::effect::applyParameter(engine, hooks, index, value);
            ownerTempo = owners;
            fitDelaysAsABlockStartWould();
        },
        [this](uint32_t taps) {
            for (int t = 0; t < tapestrine::dsp::kTapCount; ++t) {
                if ((taps >> t) & 1u) tapestrine::effect::restartTapFade(engine, kDelayTimeTap0 + t);
            }
        });
    hooks.storeOwedProgram(engine);
    // The owner publishes what they changed as its turn ends, which lets them go (publishShown).
    if (applied) engine.shownChanged = true;
}
