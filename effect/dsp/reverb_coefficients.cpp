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

// Output band-pass: centre w radians per sample, bandwidth from the divisor.
void setBandPass(ReverbCoefficients& c, float w, float divisor) noexcept {
    const float alpha = std::sin(w) / divisor;
    c.bandB0 = alpha / (1.0f + alpha);
    c.bandA1 = -2.0f * std::cos(w) / (1.0f + alpha);
    c.bandA2 = (1.0f - alpha) / (1.0f + alpha);
}

void refinedSpring(ReverbCoefficients& c, float d, float rate) noexcept {
    const float p = std::pow(d, 0.7f);
    c.dampShape = p;
    c.springGain1 = std::sqrt(0.6f * p + 0.4f) * 0.95f;
    c.springGain2 = std::pow(c.springGain1, 41.0f / 33.0f);
    c.springGain3 = std::pow(c.springGain1, 41.0f / 37.0f);
    const float e = rateExponent(rate);
    c.springDampingA = 1.0f - std::pow(0.42f + 0.36f * (1.0f - p), e);
    c.springDampingB = 1.0f - std::pow(0.93f, e);
    c.springMixOdd = 0.6f - 0.17f * p;
    c.springMixEven = 0.18f - 0.08f * p;
    c.springAllpass[0] = 0.405f - 0.078f * p;
    c.springAllpass[1] = 0.42f - 0.08f * p;
    c.springAllpass[2] = 0.435f - 0.082f * p;
    setBandPass(c, 10052.8f / rate, 0.2f);  // 1600 Hz
}

void refinedPlate(ReverbCoefficients& c, float d, float rate) noexcept {
    const float p = std::pow(d, 0.6f);
    c.dampShape = p;
    c.plateDamping = 1.0f - std::pow(0.5f + 0.15f * (1.0f - p), rateExponent(rate));
    c.plateFeedback = (0.55f + 0.37f * p) * 0.353553f;
    setBandPass(c, (1.4f - 0.6f * p) * 2650.0f * 6.283f / rate, 0.12f);  // 3710 Hz down to 2120 Hz
}

void legacy(ReverbCoefficients& c, int32_t algorithm, float d, float rate) noexcept {
    const float g = std::pow(0.5f, std::pow(100.0f, 1.0f - d) * 0.01f);
    if (algorithm == kLegacySpring) {
        c.decay = g * std::sqrt(0.56f) * 0.7f;
        c.diffusion = g * std::sqrt(0.56f) * 0.3f;
        c.damping = 0.2f + 0.52f * d;
        setBandPass(c, 5026.4f / rate, 0.2f);  // 800 Hz
    } else {
        c.decay = g;
        c.diffusion = std::sqrt(std::sqrt(g));
        c.damping = 0.4f + 0.4f * d;
        setBandPass(c, 12566.0f / rate, 0.12f);  // 2000 Hz
    }
    // The root of the coefficient itself: less damping at high rates, as the legacy sound has it.
    c.damping = std::pow(c.damping, rateExponent(rate));
}

}  // namespace

float reverbDampingInRange(float damp) noexcept {
    if (!(damp > 0.0f)) return 0.0f;
    return damp > 1.0f ? 1.0f : damp;
}

int32_t reverbAlgorithmFor(float type, float variation) noexcept {
    return (type >= 0.5f ? 1 : 0) + 2 * (variation >= 0.5f ? 1 : 0);
}

void computeReverbCoefficients(ReverbCoefficients& c, int32_t algorithm, float damp, float rate) noexcept {
    const float d = reverbDampingInRange(damp);
    c.plateInputGain = 1.7f - 0.7f * std::pow(d, 0.7f);
    switch (algorithm) {
        case kRefinedPlate:
            refinedPlate(c, d, rate);
            break;
        case kRefinedSpring:
            refinedSpring(c, d, rate);
            break;
        case kLegacyPlate:
            legacy(c, kLegacyPlate, d, rate);
            break;
        default:
            legacy(c, kLegacySpring, d, rate);
            break;
    }
}

}  // namespace tapestrine::dsp
