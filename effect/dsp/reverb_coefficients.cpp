// Reverb coefficients (see reverb_coefficients.h).
#include "effect/dsp/reverb_coefficients.h"

#include <cmath>

namespace tapestrine::dsp {
namespace {

constexpr float kHighRate = 50000.0f;
constexpr float kVeryHighRate = 100000.0f;
constexpr float kRefusedRate = 200000.0f;

// Per-sample feedback coefficients were tuned at 44.1/48 kHz; at higher rates they are taken to
// the root that keeps their effect per second roughly the same.
float rateExponent(float rate) noexcept {
    if (rate >= kHighRate && rate < kVeryHighRate) return 0.5f;
    if (rate >= kVeryHighRate && rate < kRefusedRate) return 0.25f;
    return 1.0f;
}

float clampUnit(float v) noexcept {
    if (!(v > 0.0f)) return 0.0f;  // NaN included
    return v > 1.0f ? 1.0f : v;
}

// Output band-pass: centre w radians per sample, bandwidth from the divisor.
void setBandPass(EngineState& s, float w, float divisor) noexcept {
    const float alpha = std::sin(w) / divisor;
    s.reverbBandB0 = alpha / (1.0f + alpha);
    s.reverbBandA1 = -2.0f * std::cos(w) / (1.0f + alpha);
    s.reverbBandA2 = (1.0f - alpha) / (1.0f + alpha);
}

void refinedSpring(EngineState& s, float d, float rate) noexcept {
    const float p = std::pow(d, 0.7f);
    s.reverbDampShape = p;
    s.springGain1 = std::sqrt(0.6f * p + 0.4f) * 0.95f;
    s.springGain2 = std::pow(s.springGain1, 41.0f / 33.0f);
    s.springGain3 = std::pow(s.springGain1, 41.0f / 37.0f);
    const float e = rateExponent(rate);
    s.springDampingA = 1.0f - std::pow(0.42f + 0.36f * (1.0f - p), e);
    s.springDampingB = 1.0f - std::pow(0.93f, e);
}

void refinedPlate(EngineState& s, float d, float rate) noexcept {
    const float p = std::pow(d, 0.6f);
    s.reverbDampShape = p;
    s.plateDamping = 1.0f - std::pow(0.5f + 0.15f * (1.0f - p), rateExponent(rate));
    s.plateFeedback = (0.55f + 0.37f * p) * 0.353553f;
    setBandPass(s, (1.4f - 0.6f * p) * 2650.0f * 6.283f / rate, 0.12f);
}

void legacy(EngineState& s, float d, float rate) noexcept {
    const float g = std::pow(0.5f, std::pow(100.0f, 1.0f - d) * 0.01f);
    if (s.reverbAlgorithm == 0) {
        s.reverbDecay = g * std::sqrt(0.56f) * 0.7f;
        s.reverbDiffusion = g * std::sqrt(0.56f) * 0.3f;
        s.reverbDamping = 0.2f + 0.52f * d;
    } else {
        s.reverbDecay = g;
        s.reverbDiffusion = std::sqrt(std::sqrt(g));
        s.reverbDamping = 0.4f + 0.4f * d;
    }
    s.reverbDamping = std::pow(s.reverbDamping, rateExponent(rate));
}

}  // namespace

int32_t reverbAlgorithmFor(float type, float variation) noexcept {
    return (type >= 0.5f ? 1 : 0) + 2 * (variation >= 0.5f ? 1 : 0);
}

void computeReverbCoefficients(EngineState& s, float damp, float rate) noexcept {
    const float d = clampUnit(damp);
    s.reverbAlgorithm = reverbAlgorithmFor(s.reverbType, s.reverbVariation);
    s.plateInputGain = 1.7f - 0.7f * std::pow(d, 0.7f);
    if (s.reverbAlgorithm == 3) {
        refinedPlate(s, d, rate);
    } else if (s.reverbAlgorithm == 2) {
        refinedSpring(s, d, rate);
    } else {
        legacy(s, d, rate);
    }
}

}  // namespace tapestrine::dsp
