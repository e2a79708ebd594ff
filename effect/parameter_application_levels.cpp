// Rules of the level and reverb parameters: POWER, Input, Output, Mix, the reverb's mode, type,
// damping, amount, switch and variation, each tap's reverb send and switch, and Tap_Pad.
#include "effect/parameter_application_curves.h"
#include "effect/parameter_application_rules.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kTapCount;

void rewriteLevelVector(EngineValues& s) noexcept {
    s.levelVector[dsp::kInputGainLane] = s.inputGain;
    s.levelVector[dsp::kWetLane] = s.wetGain;
    s.levelVector[dsp::kDryLane] = s.dryGain;
    s.levelVector[dsp::kReverbAmountLane] = s.reverbAmount;
}

// A tap sends to the reverb only while the reverb is on, in TAP mode, with the tap's send on.
void applyReverbSend(EngineValues& s, int tap) noexcept {
    const float amount = s.working[kDryWetRev0 + tap];
    const bool sends = s.reverbOn == 1.0f && s.reverbOutMode == 0.0f && s.tapReverbOn[tap] == 1.0f;
    s.tapReverbSend[tap] = sends ? amount : 0.0f;
    s.tapReverbDry[tap] = sends ? 1.0f - amount : 1.0f;
}

namespace {

void applyAllReverbSends(EngineValues& s) noexcept {
    for (int tap = 0; tap < kTapCount; ++tap) applyReverbSend(s, tap);
}

void updateWetDry(EngineValues& s) noexcept {
    const float mix = s.working[kOutputMix];
    s.wetGain = mix * s.outputGain;
    s.dryGain = (1.0f - mix) * s.outputGain;
}

}  // namespace

bool applyLevelRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    if (index >= kDryWetRev0 && index < kDryWetRev0 + kTapCount) {
        c.store(index, v);
        applyReverbSend(s, index - kDryWetRev0);
        return true;
    }
    if (index >= kActiveRev0 && index < kActiveRev0 + kTapCount) {
        const int tap = index - kActiveRev0;
        c.store(index, v, flagOf(v));
        s.tapReverbOn[tap] = flagOf(v);
        applyReverbSend(s, tap);
        return true;
    }
    switch (index) {
        case kOnOff:
            c.store(index, v, flagOf(v));
            s.powerOn = flagOf(v);
            // Switching off asks the next bypassed block to reinitialise the engine.
            c.hooks.powerSwitched(s.powerOn == 1.0f);
            return true;
        case kInputGain:
            c.store(index, v);
            s.inputGain = levelGain(v);
            rewriteLevelVector(s);
            return true;
        case kOutputGain:
            c.store(index, v);
            s.outputGain = levelGain(v);
            updateWetDry(s);
            rewriteLevelVector(s);
            return true;
        case kOutputMix:
            c.store(index, v);
            updateWetDry(s);
            rewriteLevelVector(s);
            return true;
        case kModeRev:
            c.store(index, v, flagOf(v));
            s.reverbOutMode = flagOf(v);
            applyAllReverbSends(s);
            return true;
        case kTypeRev:
            c.store(index, v, flagOf(v));
            c.hooks.setupReverb();
            return true;
        case kDampRev:
            c.store(index, v);
            c.hooks.calcReverbCoefficients();
            return true;
        case kAmtRev:
            c.store(index, v);
            s.reverbAmount = v;
            rewriteLevelVector(s);
            return true;
        case kActiveRev:
            // The set-up sees the switch as it was; the sends follow the new state.
            c.storeHost(index, v);
            c.hooks.setupReverb();
            s.working[index] = flagOf(v);
            s.reverbOn = flagOf(v);
            applyAllReverbSends(s);
            return true;
        case kVARiationRev:
            c.store(index, v, flagOf(v));
            c.hooks.setupReverb();
            return true;
        case kTapTempoPad:
            c.store(index, v, flagOf(v));
            s.tapPadMode = flagOf(v);
            return true;
        default:
            return false;
    }
}

}  // namespace tapestrine::effect
