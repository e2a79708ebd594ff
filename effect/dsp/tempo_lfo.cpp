// The LFO's tempo-locked rate (see tempo_lfo.h).
#include "effect/dsp/tempo_lfo.h"

#include <cmath>

namespace tapestrine::dsp {

namespace {

constexpr float kTwoPi = 6.2831853f;

int32_t clampIndex(int32_t index, int32_t count) noexcept {
    if (index < 0) return 0;
    return index >= count ? count - 1 : index;
}

}  // namespace

float lfoRateHzFor(float freqModValue) noexcept {
    const float hz = std::pow(16.0f, freqModValue) - 1.0f;
    return hz < kMinLfoRateHz ? kMinLfoRateHz : hz;
}

float lfoPhaseStepFor(float rateHz, float rate) noexcept {
    return kTwoPi * rateHz / rate;
}

float applyLfoTempoRule(EngineState& s) noexcept {
    constexpr int32_t kNumerators = sizeof(s.lfoNumerators) / sizeof(s.lfoNumerators[0]);
    constexpr int32_t kDenominators = sizeof(s.lfoDenominators) / sizeof(s.lfoDenominators[0]);
    const float numerator = s.lfoNumerators[clampIndex(s.lfoNumeratorIndex, kNumerators)];
    const float denominator = s.lfoDenominators[clampIndex(s.lfoDenominatorIndex, kDenominators)];
    float x = denominator * s.tempoBpm / (numerator * 240.0f);
    if (x > kMaxSyncedLfoRateHz) {
        x = kMaxSyncedLfoRateHz;
    } else if (!(x >= kMinLfoRateHz)) {
        x = kMinLfoRateHz;
    }
    const float r = std::log(x + 1.0f) / std::log(16.0f);
    s.syncedLfoRate = r;
    s.lfoRateHz = lfoRateHzFor(r);
    s.lfoPhaseStep = lfoPhaseStepFor(s.lfoRateHz, s.activeRate);
    return r;
}

}  // namespace tapestrine::dsp
