// StepCounts: the editor's tap delay steppers as counts, for the steps that wait past the journal. A
// step command steps from the delay in effect, so every step counts where a value set replaces the one
// before it: past the journal the pending changes (effect/pending_changes.h) keep one word a command,
// at the place of its latest step, and this its count (in the journal each step is a change of its
// own). A delay set outright voids the steps of it made before: they stepped a delay it replaces.
//
// Any thread leaves steps and sets; the engine's owner takes the steps of a slot it applies (and
// counts what it has applied, for a copy of its values); a reader's view asks how many a copy of
// them does not hold. Counts only grow (and wrap). Lock-free,
// allocation-free.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>

#include "parameters/parameter_index.h"

namespace tapestrine::effect {

class StepCounts {
public:
    // The leaver of a change of index, before its slot holds it (whoever finds the slot finds the
    // count): one step more of a step command; a delay set outright voids the steps of it left so far.
    void leaving(int32_t index) noexcept {
        if (isStepCommand(index)) left_[index - kFirstStepCommand].fetch_add(1, std::memory_order_relaxed);
        if (const int32_t down = firstStepCommandOf(index); down >= 0) {
            for (const int32_t s : {down - kFirstStepCommand, down - kFirstStepCommand + kTapFamilySize})
                voided_[s].store(left_[s].load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
    }

    // The steps of a step command left, and not voided, since `applied` of them (how many a copy of
    // the engine's values holds). Any thread.
    uint32_t since(int32_t stepCommand, uint32_t applied) const noexcept {
        const int32_t s = stepCommand - kFirstStepCommand;
        const uint32_t left = left_[s].load(std::memory_order_acquire);
        const uint32_t voided = voided_[s].load(std::memory_order_relaxed);
        // The later of the two marks is the nearer one.
        return std::min(left - applied, left - voided);
    }

    // The owner, as it applies a step command's slot: how many times (every step since its last take).
    uint32_t take(int32_t stepCommand) noexcept {
        uint32_t& applied = applied_[stepCommand - kFirstStepCommand];
        const uint32_t times = since(stepCommand, applied);
        applied += times;
        return times;
    }

    // The owner: how many of each it has applied.
    void copyApplied(uint32_t (&applied)[kStepCommandCount]) const noexcept {
        std::copy(std::begin(applied_), std::end(applied_), std::begin(applied));
    }

private:
    std::atomic<uint32_t> left_[kStepCommandCount] = {};
    std::atomic<uint32_t> voided_[kStepCommandCount] = {};  // left_ as the delay was last set outright
    uint32_t applied_[kStepCommandCount] = {};              // the owner's
};

}  // namespace tapestrine::effect
