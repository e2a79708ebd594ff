// RuleCopy: what another EngineState needs of an engine to run the parameter rules and the block
// start's fitting exactly as the engine would: the engine's values (EngineValues) and the few flags
// beside them that the rules read (whether processing has started, the reverb's switches).
//
// copyForRules: the engine's owner, as it publishes what it did. restoreForRules: into a state no
// block reads (the preview of changes made while no block takes them, effect/change_preview.h); the
// destination's own lines and tables stay as they are. noexcept, no allocation.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

struct RuleCopy {
    EngineValues values;
    uint8_t processingStarted = 0;
    float reverbOn = 0.0f;
    float reverbOutMode = 0.0f;
};

void copyForRules(RuleCopy& to, const EngineState& from) noexcept;
void restoreForRules(EngineState& to, const RuleCopy& from) noexcept;

}  // namespace tapestrine::dsp
