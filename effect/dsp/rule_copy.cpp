// The engine's values for the rules of another state (see rule_copy.h).
#include "effect/dsp/rule_copy.h"

namespace tapestrine::dsp {

void copyForRules(RuleCopy& to, const EngineState& from) noexcept {
    // The cast copies the EngineValues base subobject only; nothing else of the engine's state
    // goes through this assignment.
    to.values = static_cast<const EngineValues&>(from);
    to.processingStarted = from.processingStarted.load(std::memory_order_relaxed);
    to.reverbOn = from.reverb.on;
    to.reverbOutMode = from.reverb.outMode;
}

void restoreForRules(EngineState& to, const RuleCopy& from) noexcept {
    static_cast<EngineValues&>(to) = from.values;
    // The flag is written back exactly as it was copied, so rules run on the destination see the
    // same started state.
    to.processingStarted.store(from.processingStarted, std::memory_order_relaxed);
    to.reverb.on = from.reverbOn;
    to.reverb.outMode = from.reverbOutMode;
}

}  // namespace tapestrine::dsp
