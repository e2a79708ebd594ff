// The timing rules' changes to the engine state (see tempo_state.h).
#include "effect/dsp/tempo_state.h"

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/tempo.h"

namespace tapestrine::dsp {

namespace {

bool validTap(int tap) noexcept {
    return tap >= 0 && tap < kTapCount;
}

float clampUnit(float v) noexcept {
    if (!(v > 0.0f)) return 0.0f;  // NaN included
    return v > 1.0f ? 1.0f : v;
}

}  // namespace

void setTapDelayValue(EngineValues& s, int tap, float value) noexcept {
    if (!validTap(tap)) return;
    const float v = clampUnit(value);
    s.tapDelayValue[tap] = v;
    const float exact = static_cast<float>(s.bufferLength) * v;
    const int32_t samples = truncClamped(exact, 0, s.bufferLength);
    s.tapDelayMs[tap] = truncClamped(exact * 1000.0f / s.activeRate + 0.5f, 0, INT32_MAX);
    s.tapDelaySamples[tap] = samples;
    s.tapNoteUnits[tap] = samplesToNoteUnits(samples, s.noteUnitSamples);
    // Time mode shows the value the host set; Tempo and Sync the delay they snap to.
    s.tapDelayFraction[tap] = v;
    if (!isTimeMode(s)) retimeTapFromNoteUnits(s, tap, s.activeRate);
}

float stepTapDelay(EngineValues& s, int tap, bool longer) noexcept {
    if (!validTap(tap)) return 0.0f;
    if (isTimeMode(s)) {
        int32_t ms = s.tapDelayMs[tap] + (longer ? 1 : -1);
        if (ms < 0) ms = 0;
        if (ms > kLongestStepMs) ms = kLongestStepMs;
        s.tapDelayMs[tap] = ms;
        s.tapDelaySamples[tap] = msToSamples(ms, s.activeRate, s.bufferLength);
        s.tapNoteUnits[tap] = samplesToNoteUnits(s.tapDelaySamples[tap], s.noteUnitSamples);
    } else {
        // Below zero units the delay stays at zero; past the bar span the unit is taken back.
        const int32_t units = s.tapNoteUnits[tap];
        s.tapNoteUnits[tap] = longer ? (units < INT32_MAX ? units + 1 : units) : units - 1;
        retimeTapFromNoteUnits(s, tap, s.activeRate);
    }
    const float f = delayValueForSamples(s.tapDelaySamples[tap], s.bufferLength);
    s.tapDelayValue[tap] = f;
    s.tapDelayFraction[tap] = f;
    return f;
}

void refitTapsToNoteUnit(EngineValues& s) noexcept {
    const bool timeMode = isTimeMode(s);
    for (int tap = 0; tap < kTapCount; ++tap) {
        s.tapNoteUnits[tap] = samplesToNoteUnits(s.tapDelaySamples[tap], s.noteUnitSamples);
        if (!timeMode) retimeTapFromNoteUnits(s, tap, s.activeRate);
    }
}

}  // namespace tapestrine::dsp
