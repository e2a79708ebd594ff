// Rate- and tempo-dependent engine values. See engine_timing.h.
#include "effect/dsp/engine_timing.h"

#include <cmath>

#include "effect/dsp/tempo.h"

namespace tapestrine::dsp {
namespace {

constexpr float kSlowSmoothOmega = -47.12389f;  // -2 pi x 7.5 Hz
constexpr float kFastSmoothOmega = -392.6991f;  // -2 pi x 62.5 Hz
constexpr float kSqrt2 = 1.41421356f;
constexpr float kTwoPi = 6.28318531f;

bool isTimeMode(const EngineValues& state) noexcept {
    return state.timeMode < 0.25f;
}

}  // namespace

int32_t truncClamped(double x, int32_t lo, int32_t hi) noexcept {
    if (!(x >= lo)) return lo;  // also NaN
    if (x >= hi) return hi;
    return static_cast<int32_t>(x);
}

float delayValueForSamples(int32_t samples, int32_t bufferLength) noexcept {
    if (bufferLength <= 0 || samples <= 0) return 0.0f;
    const float n = static_cast<float>(bufferLength);
    float value = static_cast<float>(samples) / n;
    // The quotient is at most a step or two below a value that restores the delay.
    for (int step = 0; step < 4 && truncClamped(n * value, 0, bufferLength) < samples; ++step)
        value = std::nextafter(value, 2.0f);
    return value;
}

void clampTapDelays(EngineValues& state) noexcept {
    for (int t = 0; t < kTapCount; ++t)
        state.tapDelaySamples[t] = clampTapDelay(state.tapDelaySamples[t], state.bufferLength);
}

void resetReadPositions(EngineValues& state) noexcept {
    const int32_t n = state.bufferLength;
    const int32_t frames = ringFrames(n);
    if (state.writePosition < 0 || state.writePosition >= frames) state.writePosition = 0;
    for (int t = 0; t < kTapCount; ++t) {
        int32_t p = state.writePosition - clampTapDelay(state.tapDelaySamples[t], n);
        if (p < 0) p += frames;
        state.tapReadPositions[t] = p;
    }
}

void computeSmoothing(EngineValues& state, float rate) noexcept {
    const float slowPole = std::exp(kSlowSmoothOmega / rate);
    const float fastPole = std::exp(kFastSmoothOmega / rate);
    state.slowSmoothPole.fill(slowPole);
    state.slowSmoothGain.fill(1.0f - slowPole);
    state.fastSmoothPole.fill(fastPole);
    state.fastSmoothGain.fill(1.0f - fastPole);
}

float envelopeTimeForSpeed(float speedEf) noexcept {
    const float root = speedEf * 0.968f + 0.032f;
    const float t = root * root;
    return t > 0.001f ? t : 0.001f;  // NaN falls to the floor too
}

void computeEnvelopeCoefficients(EngineValues& state, float rate, float seconds) noexcept {
    state.envelopeFastCoef = std::pow(kSqrt2, 1.0f / (rate * seconds)) - 1.0f;
    state.envelopeSlowCoef = std::pow(kSqrt2, 1.0f / (rate * seconds * 10.0f)) - 1.0f;
}

void computeBarArithmetic(EngineValues& state, float rate) noexcept {
    const float n = static_cast<float>(state.bufferLength);
    state.noteUnitSamples = rate * 240.0f / (static_cast<float>(state.noteDivision) * state.tempoBpm);
    state.barSamples = rate * 240.0f / state.tempoBpm;
    state.barsInBuffer = truncClamped(n / state.barSamples, 0, state.bufferLength);
    state.barSpanFraction = static_cast<float>(state.barsInBuffer) * state.barSamples / n;
    state.barSpanSamples =
        truncClamped(static_cast<float>(state.barsInBuffer) * state.barSamples + 0.5f, 0, state.bufferLength);
}

void retimeTapFromNoteUnits(EngineValues& state, int tap, float rate) noexcept {
    const int32_t n = state.bufferLength;
    const float unit = state.noteUnitSamples;
    const int32_t stored = state.tapNoteUnits[tap];
    int32_t units = stored > 0 ? stored : 0;
    // Start no further above the span than one unit, so that the shortening below stays short.
    if (unit > 0.0f) {
        const int32_t fit = truncClamped(state.barSpanSamples / static_cast<double>(unit) + 1.0, 0, INT32_MAX);
        if (units > fit) units = fit;
    }
    int32_t samples = noteUnitsToSamples(units, unit);
    while (samples > state.barSpanSamples && units > 0) {
        --units;
        samples = noteUnitsToSamples(units, unit);
    }
    samples = clampTapDelay(samples, n);
    state.tapNoteUnits[tap] = units;
    state.tapDelaySamples[tap] = samples;
    state.tapDelayMs[tap] = samplesToMsRounded(samples, rate);
    state.tapDelayFraction[tap] = delayValueForSamples(samples, n);
}

void rescaleTapDelaysToLine(EngineValues& state) noexcept {
    const int32_t n = state.bufferLength;
    for (int t = 0; t < kTapCount; ++t) {
        state.tapDelaySamples[t] = truncClamped(static_cast<float>(n) * state.tapDelayValue[t], 0, n);
    }
}

void noteUnitsFromDelays(EngineValues& state) noexcept {
    for (int t = 0; t < kTapCount; ++t)
        state.tapNoteUnits[t] = samplesToNoteUnits(state.tapDelaySamples[t], state.noteUnitSamples);
}

void retimeTapsForResume(EngineValues& state, float rate) noexcept {
    if (isTimeMode(state)) {
        // The delay in use stays exactly as it is (a rate change has already carried it over to the
        // new line); only its note units follow the tempo.
        noteUnitsFromDelays(state);
    } else {
        for (int t = 0; t < kTapCount; ++t) retimeTapFromNoteUnits(state, t, rate);
    }
    clampTapDelays(state);
}

void resetTapFades(EngineValues& state, float rate) noexcept {
    // Fades restarted while the instance was built or suspended end too: the taps are heard at
    // full gain from the first block after resume.
    state.tapFadeGains.fill(1.0f);
    state.tapFadeStep.fill(2.0f / rate);
    state.tapFadeWait = static_cast<int32_t>(rate) / 2;
}

}  // namespace tapestrine::dsp
