// The rules token: one run of the parameter rules at a time, and never while a block start takes
// the rules' values over (rule_targets.h).
//
// Host and GUI threads take the token through the engine gate (effect/engine_gate.h), which is the
// token itself, waiting while another thread holds it; the audio thread holds it only for a block
// start's take-over or its own rule runs. The token knows its holder, so a rule run that re-enters
// the rules on the same thread passes. The audio thread never waits: it tries the token once per turn (one
// compare-and-swap); refused, it keeps the values it has and tries again at the next block, and
// a change of its own is left for the next block start (the effect's pending controller values).
//
// Every run of the rules moves the generation (release), so a block start that finds it where it
// last took the values over costs one atomic load. noexcept; nothing here allocates, locks or
// makes a system call.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp {

// One try (any thread). True: the caller holds the token until releaseRules.
inline bool tryRules(EngineState& s) noexcept {
    uint8_t free = 0;
    if (!s.rulesToken.compare_exchange_strong(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    s.rulesOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
}

inline void releaseRules(EngineState& s) noexcept {
    s.rulesOwner.store(std::thread::id{}, std::memory_order_relaxed);
    s.rulesToken.store(0, std::memory_order_release);
}

// The calling thread holds the token (any thread: only the holder finds its own id there).
inline bool ownsRules(const EngineState& s) noexcept {
    return s.rulesOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// The rules' values changed (by the token's holder, or a change waits for the next block start).
inline void markRulesChanged(EngineState& s) noexcept {
    s.ruleGeneration.fetch_add(1, std::memory_order_release);
}

// Audio thread: its turn at the rules for one callback. The token is tried at most once per
// turn; endAudioTurn releases it if it was had.
inline bool takeAudioTurn(EngineState& s) noexcept {
    if (s.audioTurn == kTurnUntried) s.audioTurn = tryRules(s) ? kTurnHeld : kTurnRefused;
    return s.audioTurn == kTurnHeld;
}

inline void endAudioTurn(EngineState& s) noexcept {
    if (s.audioTurn == kTurnHeld) releaseRules(s);
    s.audioTurn = kTurnUntried;
}

// Audio thread at a block start: has any run of the rules happened since the last take-over?
inline bool rulesMoved(const EngineState& s) noexcept {
    return s.ruleGeneration.load(std::memory_order_acquire) != s.takenGeneration;
}

// Under the token (or with no other thread running): the block's copy of the rules' values brought
// up to date, and what the rules asked of the running state carried out.
void takeRuleTargets(EngineState& s) noexcept;

}  // namespace tapestrine::dsp
