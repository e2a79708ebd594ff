// setParameterInternal's frame: entry, clamping, dispatch to the rule families, ghost aliases and
// the common tail; the fitting after a change, mirrorParameters and restartTapFade. See
// parameter_application.h.
#include "effect/parameter_application.h"

#include <cmath>

#include "effect/dsp/block_start.h"
#include "effect/parameter_application_rules.h"
#include "parameters/parameter_table.h"
#include "effect/private_indices.h"

namespace tapestrine::effect {

namespace {

using dsp::EngineState;
using dsp::kTapCount;

constexpr uint8_t kNoLearnedCc = 128;

// Ghost aliases enter the rule of a host parameter after its host-value store.
struct GhostAlias {
    int32_t first;      // first alias index
    int32_t count;      // consecutive aliases
    int32_t hostFirst;  // the host parameter of the first alias
    bool reportsSelf;   // the tail reports the alias itself instead of the host index
};
constexpr GhostAlias kGhostAliases[] = {
    {kAmtPostTap0Ghost, kTapCount, kAmtPostTap0, false},
    {kSelectFBGhost, 1, kSelectFB, false},
    {kTapToFB0Ghost, kTapCount, kTapToFB0, false},
    {kSyncModGhost, 1, kSyncMod, false},
    {kNumModGhost, 1, kNumMod, false},
    {kDenomModGhost, 1, kDenomMod, false},
    {kActiveFBGhost, 1, kActiveFB, true},
};

using RuleFamily = bool (*)(RuleContext&, int32_t, float) noexcept;
constexpr RuleFamily kRuleFamilies[] = {
    applyLevelRule, applyModulationRule, applyTapRule, applyFilterRule, applyFeedbackRule, applyTimingRule,
};

// Private indices whose only effect is on the engine; all others pass straight to the tail.
void applyPrivateRule(EngineState& s, int32_t index, float v) noexcept {
    if (index == kMeterMode) {
        s.meterMode = v;
        s.meterPeaks.clear();
    } else if (index == kMIDILearnVEK417) {
        s.midiLearnFlag = v;
    }
}

void runTail(RuleContext& c, float v) noexcept {
    c.hooks.editorSetParameter(c.reportIndex, v);
    if (c.hooks.applyingPreset()) {
        c.hooks.editorInvalidateZoom();
        return;
    }
    // The current program always holds the working values, also those a derived change altered.
    c.hooks.storeProgramValue(c.reportIndex, v);
    if (!c.hooks.deferWorkingProgramStore()) storeWorkingProgram(c.s, c.hooks);
}

}  // namespace

void RuleBlockHooks::postFeedbackTooShort(int32_t tap) noexcept {
    hooks_.setParameterInternal(kAmtPostTap0Ghost + tap, 0.0f);
}

void fitAsABlockStartWould(EngineState& s, ParameterHooks& hooks) noexcept {
    if (hooks.applyingPreset()) return;
    RuleBlockHooks blockHooks(hooks);
    dsp::fitNoteDelays(s, blockHooks);
}

void storeWorkingProgram(const EngineState& s, ParameterHooks& hooks) noexcept {
    for (int32_t k = 0; k < kNumParams; ++k) hooks.storeProgramValue(k, workingValue(s, k));
}

void applyParameter(EngineState& s, ParameterHooks& hooks, int32_t index, float value) noexcept {
    if (!std::isfinite(value)) return;
    if (index < 0 || index > kLastEffectIndex) return;
    const float v = clampToParameterRange(index, value);

    // Any change ends MIDI learn.
    endMidiLearn(s);
    hooks.editorSetParameter(kMIDILearnVEK417, 0.0f);

    RuleContext c{s, hooks};
    c.reportIndex = index;
    int32_t ruleIndex = index;
    for (const GhostAlias& alias : kGhostAliases) {
        if (index >= alias.first && index < alias.first + alias.count) {
            c.ghost = true;
            ruleIndex = alias.hostFirst + (index - alias.first);
            c.reportIndex = alias.reportsSelf ? index : ruleIndex;
        }
    }

    bool handled = false;
    for (RuleFamily family : kRuleFamilies) {
        if (family(c, ruleIndex, v)) {
            handled = true;
            break;
        }
    }
    if (!handled) applyPrivateRule(s, ruleIndex, v);
    // The host values are stale until the next block ends. Raised only now that every value is
    // stored (release): a block that sees the flag also sees the values.
    s.mirrorPending.store(1, std::memory_order_release);
    s.shownChanged = true;
    if (c.runTail) runTail(c, v);
}

void endMidiLearn(EngineState& s) noexcept {
    s.midiLearnFlag = 0.0f;
    s.learnedCc = kNoLearnedCc;
}

void markFilterTypesStale(EngineState& s) noexcept {
    for (int32_t& type : s.filterType) type = dsp::kStaleFilterType;
    s.fbFilterType = dsp::kStaleFilterType;
}

void mirrorParameters(EngineState& s) noexcept {
    // Lowered before the copy: a change stored meanwhile raises it again, and the next block copies
    // that change too, so no read-back stays stale.
    s.mirrorPending.exchange(0, std::memory_order_acq_rel);
    for (int32_t k = 0; k < kNumParams; ++k) s.hostValues[k] = workingValue(s, k);
}

void restartTapFade(EngineState& s, int32_t index) noexcept {
    if (index < kDelayTimeTap0 || index >= kDelayTimeTap0 + kTapCount) return;
    s.tapFadeGains[static_cast<size_t>(index - kDelayTimeTap0)] = 0.0f;
    s.tapFadeCounter = 0;
}

}  // namespace tapestrine::effect
