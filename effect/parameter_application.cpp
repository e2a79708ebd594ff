// setParameterInternal's frame: entry, clamping, dispatch to the rule families, ghost aliases and
// the common tail; the fitting after a change, mirrorParameters and restartTapFade. See
// parameter_application.h.
#include "effect/parameter_application.h"

#include <cmath>

#include "effect/dsp/block_start.h"
#include "effect/parameter_application_rules.h"
#include "effect/private_indices.h"
#include "parameters/parameter_table.h"

namespace tapestrine::effect {

namespace {

using dsp::EngineValues;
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
void applyPrivateRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    if (index == kMeterMode) {
        s.meterMode = v;
        c.hooks.metersStartAgain();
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

void fitAsABlockStartWould(EngineValues& s, ParameterHooks& hooks) noexcept {
    if (hooks.applyingPreset()) return;
    RuleBlockHooks blockHooks(hooks);
    dsp::fitNoteDelays(s, blockHooks);
}

void storeWorkingProgram(const EngineValues& s, ParameterHooks& hooks) noexcept {
    for (int32_t k = 0; k < kNumParams; ++k) hooks.storeProgramValue(k, workingValue(s, k));
}

void applyParameter(EngineValues& s, ParameterHooks& hooks, int32_t index, float value) noexcept {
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
    if (!handled) applyPrivateRule(c, ruleIndex, v);
    // The host values are stale until the next block ends.
    s.mirrorPending = true;
    s.shownChanged = true;
    if (c.runTail) runTail(c, v);
}

void endMidiLearn(EngineValues& s) noexcept {
    s.midiLearnFlag = 0.0f;
    s.learnedCc = kNoLearnedCc;
}

void markFilterTypesStale(EngineValues& s) noexcept {
    for (int32_t& type : s.filterType) type = dsp::kStaleFilterType;
    s.fbFilterType = dsp::kStaleFilterType;
}

void mirrorParameters(EngineValues& s) noexcept {
    s.mirrorPending = false;
    for (int32_t k = 0; k < kNumParams; ++k) s.hostValues[k] = workingValue(s, k);
}

void restartTapFade(EngineValues& s, int32_t index) noexcept {
    if (index < kDelayTimeTap0 || index >= kDelayTimeTap0 + kTapCount) return;
    s.tapFadeGains[static_cast<size_t>(index - kDelayTimeTap0)] = 0.0f;
    s.tapFadeCounter = 0;
}

}  // namespace tapestrine::effect
