// Shared frame of the parameter rules, one family per file:
//   parameter_application.cpp            entry, clamping, dispatch, ghost aliases, tail
//   parameter_application_levels.cpp     POWER, Input, Output, Mix, reverb and its sends, Tap_Pad
//   parameter_application_modulation.cpp LFO and envelope follower
//   parameter_application_taps.cpp       per-tap gain, width, pan, on/off, link, feedback amount
//   parameter_application_filters.cpp    per-tap filters and drive
//   parameter_application_feedback.cpp   feedback mode, routing, TAPtoFB, SelectFB, master filter
//   parameter_application_timing.cpp     TimeMode, Tempo, Note, ZoomDel, DelayT, delay steps
//
// Internal to the parameter application; same threads and rules as parameter_application.h.
#pragma once

#include <cstdint>

#include "effect/dsp/engine_state.h"
#include "effect/parameter_application.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

// One call of setParameterInternal while its rule runs.
struct RuleContext {
    dsp::EngineValues& s;
    ParameterHooks& hooks;
    // Entered through a ghost alias: the host value stays untouched.
    bool ghost = false;
    // What the common tail reports, and whether it runs at all.
    int32_t reportIndex = 0;
    bool runTail = true;

    // The store of a rule: host value (not for a ghost alias) and working value.
    void store(int32_t k, float hostValue, float working) noexcept {
        if (!ghost) s.hostValues[k] = hostValue;
        s.working[k] = working;
    }
    void store(int32_t k, float v) noexcept { store(k, v, v); }
    // Host value only, where the working value follows from the derived change.
    void storeHost(int32_t k, float v) noexcept {
        if (!ghost) s.hostValues[k] = v;
    }
};

// A switch's working value: 1.0 above 0.5, else 0.0.
inline float flagOf(float v) noexcept {
    return v > 0.5f ? 1.0f : 0.0f;
}

// Each family answers false for an index it does not own.
bool applyLevelRule(RuleContext& c, int32_t index, float v) noexcept;
bool applyModulationRule(RuleContext& c, int32_t index, float v) noexcept;
bool applyTapRule(RuleContext& c, int32_t index, float v) noexcept;
bool applyFilterRule(RuleContext& c, int32_t index, float v) noexcept;
bool applyFeedbackRule(RuleContext& c, int32_t index, float v) noexcept;
bool applyTimingRule(RuleContext& c, int32_t index, float v) noexcept;

// Shared derived updates.
void rewriteLevelVector(dsp::EngineValues& s) noexcept;
void applyReverbSend(dsp::EngineValues& s, int tap) noexcept;
void updateFeedbackSends(dsp::EngineValues& s) noexcept;
// The LFO's tempo-locked rate, its working FreqMod, and the editor's rate readout.
void applyLfoSyncRate(RuleContext& c) noexcept;

}  // namespace tapestrine::effect
