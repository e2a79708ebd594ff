// The LFO's tempo-locked rate (see tempo_lfo.h).
#include "effect/dsp/tempo_lfo.h"

#include <cmath>

namespace tapestrine::dsp {

namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

float lfoRateHzFor(float freqModValue) noexcept {
    // v = 0 gives 0 Hz (raised to the minimum); v = 1 gives 15 Hz.
    const float hz = std::pow(16.0f, freqModValue) - 1.0f;
    return hz < kMinLfoRateHz ? kMinLfoRateHz : hz;
}

float lfoPhaseStepFor(float rateHz, float rate) noexcept {
    return kTwoPi * rateHz / rate;
}

float applyLfoTempoRule(EngineValues& s) noexcept {
    const float numerator = chosenLfoNumerator(s);
    const float denominator = chosenLfoDenominator(s);
    // Cycles per second of one bar fraction: at 120 BPM with 1/4 chosen, 4 * 120 / (1 * 240) = 2
    // Hz, since a four-beat bar lasts 240 / BPM seconds.
    float x = denominator * s.tempoBpm / (numerator * 240.0f);
    if (x > kMaxSyncedLfoRateHz) {
        x = kMaxSyncedLfoRateHz;
    } else if (!(x >= kMinLfoRateHz)) {
        // NaN also fails the test above, so it lands on the minimum.
        x = kMinLfoRateHz;
    }
    // Inverts lfoRateHzFor, log16(x + 1), so 2 Hz gives about 0.396.
    const float r = std::log(x + 1.0f) / std::log(16.0f);
    s.syncedLfoRate = r;
    s.lfoRateHz = lfoRateHzFor(r);
    s.lfoPhaseStep = lfoPhaseStepFor(s.lfoRateHz, s.activeRate);
    return r;
}

}  // namespace tapestrine::dsp
