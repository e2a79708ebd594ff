// Rules of the modulation parameters: LFO tempo sync and its note value, rate, phase offset, bar
// sync, wave and switch; the envelope follower's source and speed.
#include <cmath>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/tempo_lfo.h"
#include "effect/parameter_application_rules.h"
#include "effect/private_indices.h"
#include "parameters/parameter_table.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kTapCount;

namespace {

constexpr float kPi = 3.14159265f;

// The last entry of a choice parameter: its entries are 0..n.
int32_t lastEntryOf(int32_t index) noexcept {
    return parameterInfo(index)->steps - 1;
}

// floor(n v + 0.5) / n: the choice the value lands on, as its own normalised value.
float quantise(float v, int32_t n) noexcept {
    return std::floor(static_cast<float>(n) * v + 0.5f) / static_cast<float>(n);
}

// The entry 0..n of a quantised value.
int32_t entryOf(float q, int32_t n) noexcept {
    return dsp::truncClamped(std::floor(static_cast<float>(n) * q + 0.5f), 0, n);
}

void updateLfoShape(EngineValues& s) noexcept {
    const int32_t lastWave = lastEntryOf(kWaveMod);
    s.lfoWave = dsp::truncClamped(static_cast<float>(lastWave) * s.working[kWaveMod] + 0.5f, 0, lastWave);
    s.lfoShape = s.lfoOn == 0.0f ? dsp::kLfoOff : s.lfoWave;
}

// After NumMod or DenomMod: the synced rate while sync is on, else "no synced rate".
void updateSyncedRate(RuleContext& c) noexcept {
    if (c.s.lfoSync == 0.0f) {
        c.s.syncedLfoRate = dsp::kNoSyncedLfoRate;
    } else {
        applyLfoSyncRate(c);
    }
}

void selectFollowerInput(EngineValues& s, int32_t source) noexcept {
    s.followerSource = source;
    if (source == dsp::kFollowInput) {
        s.followerInputLeft = &s.inputFrameLeft[0];
        s.followerInputRight = &s.inputFrameRight[0];
    } else if (source == dsp::kFollowLastOutput) {
        s.followerInputLeft = &s.lastOutputLeft;
        s.followerInputRight = &s.lastOutputRight;
    } else {
        s.followerInputLeft = &s.tapSignalLeft[static_cast<size_t>(source - dsp::kFollowTap1)];
        s.followerInputRight = &s.tapSignalRight[static_cast<size_t>(source - dsp::kFollowTap1)];
    }
}

}  // namespace

void applyLfoSyncRate(RuleContext& c) noexcept {
    c.s.working[kFreqMod] = dsp::applyLfoTempoRule(c.s);
    c.hooks.editorRefreshLfoRate();
}

bool applyModulationRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    switch (index) {
        case kSyncMod:
            // Any value but 0 is on, kept as received.
            c.store(index, v);
            s.lfoSync = v;
            if (v != 0.0f) {
                c.hooks.setParameterInternal(kNumModGhost, workingValue(s, kNumMod));
                c.hooks.setParameterInternal(kDenomModGhost, workingValue(s, kDenomMod));
            } else {
                // Off, however it was switched off: no synced rate, as after a NumMod or DenomMod
                // change with sync off, and no bar sync, which needs tempo sync (what a restore of
                // the program shows).
                s.syncedLfoRate = dsp::kNoSyncedLfoRate;
                if (s.working[kSynchroMod] != 0.0f) {
                    s.lfoBarSync = 0.0f;
                    s.working[kSynchroMod] = 0.0f;
                    c.hooks.editorSetParameter(kSynchroMod, 0.0f);
                }
            }
            return true;
        case kNumMod: {
            const int32_t n = lastEntryOf(kNumMod);
            const float q = quantise(v, n);
            c.store(index, v, q);
            s.lfoNumeratorIndex = entryOf(q, n);
            updateSyncedRate(c);
            return true;
        }
        case kDenomMod: {
            const int32_t n = lastEntryOf(kDenomMod);
            const float q = quantise(v, n);
            c.store(index, v, q);
            s.lfoDenominatorIndex = entryOf(q, n);
            updateSyncedRate(c);
            return true;
        }
        case kFreqMod:
            c.store(index, v);
            s.lfoRateHz = dsp::lfoRateHzFor(v);
            s.lfoPhaseStep = dsp::lfoPhaseStepFor(s.lfoRateHz, s.activeRate);
            // Any rate but the synced one ends tempo sync and bar sync. A host writing back the
            // synced value it read keeps them.
            if (s.syncedLfoRate != v) {
                s.lfoBarSync = 0.0f;
                s.working[kSynchroMod] = 0.0f;
                c.hooks.setParameterInternal(kSyncModGhost, 0.0f);
                c.hooks.editorSetParameter(kSynchroMod, 0.0f);
            }
            return true;
        case kPhaseMod:
            c.store(index, v);
            s.lfoPhaseOffset = (v - 0.5f) * kPi;
            // The running outputs take their phases afresh from the reference phase.
            s.lfoPhaseA = dsp::wrapPhaseOnce(s.lfoPhase - s.lfoPhaseOffset);
            s.lfoPhaseB = dsp::wrapPhaseOnce(s.lfoPhase + s.lfoPhaseOffset);
            return true;
        case kSourceMod: {
            const int32_t n = lastEntryOf(kSourceMod);
            const float q = quantise(v, n);
            c.store(index, v, q);
            selectFollowerInput(s, dsp::truncClamped(static_cast<float>(n) * q + 0.5f, 0, dsp::kFollowLastOutput));
            return true;
        }
        case kSpeedMod:
            c.store(index, v);
            dsp::computeEnvelopeCoefficients(s, s.activeRate, dsp::envelopeTimeForSpeed(v));
            return true;
        case kSynchroMod:
            // Bar sync needs tempo sync.
            s.lfoBarSync = s.lfoSync == 0.0f ? 0.0f : v;
            c.store(index, v, s.lfoBarSync);
            return true;
        case kWaveMod:
            c.store(index, v);
            updateLfoShape(s);
            return true;
        case kActiveMod:
            c.store(index, v, flagOf(v));
            s.lfoOn = flagOf(v);
            updateLfoShape(s);
            return true;
        default:
            return false;
    }
}

}  // namespace tapestrine::effect
