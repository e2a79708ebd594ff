// Lookup and filter tables. See lookup_tables.h.
#include "effect/dsp/lookup_tables.h"

#include <cmath>

namespace tapestrine::dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One row per rate band: the first rate at which the band starts and the value from there up.
struct RateBand {
    float from;
    int value;
};
constexpr RateBand kOversamplingBands[] = {{190000.0f, 2}, {80000.0f, 3}, {0.0f, 4}};
constexpr RateBand kReverbMaskBands[] = {{100000.0f, 0x1ffff}, {50000.0f, 0xffff}, {0.0f, 0x7fff}};

template <std::size_t N>
int valueForRate(const RateBand (&bands)[N], float rate) noexcept {
    for (const RateBand& band : bands)
        if (rate >= band.from) return band.value;
    return bands[N - 1].value;
}

}  // namespace

bool isSupportedRate(float rate) noexcept {
    return rate >= kMinSampleRate && rate <= kMaxSampleRate;
}

int32_t bufferLengthForRate(float rate) noexcept {
    return static_cast<int32_t>(rate) * 8;
}

int oversamplingFactor(float rate) noexcept {
    return valueForRate(kOversamplingBands, rate);
}

int32_t reverbLineMaskForRate(float rate) noexcept {
    return valueForRate(kReverbMaskBands, rate);
}

void buildLookupTables(EngineState& state) noexcept {
    // Three octaves down to three up over modulation values -1..1.
    for (int k = 0; k < kOctaveRatioEntries; ++k)
        state.octaveRatioTable[k] = std::pow(2.0f, 3.0f * static_cast<float>(k - 2000) / 2000.0f);

    // One period over 999 steps, starting at sin(pi) and going down.
    for (int k = 0; k < kLfoSineEntries; ++k)
        state.lfoSineTable[k] = std::sin(static_cast<float>(k) / kLfoSineScale + static_cast<float>(kPi));

    // Squares of 0..1; entry 0 repeats entry 1 so that no entry is 0 (the follower divides by them).
    for (int k = 1; k < kSquareEntries; ++k) {
        const float x = static_cast<float>(k) / kSquareTableScale;
        state.squareTable[k] = x * x;
    }
    state.squareTable[0] = state.squareTable[1];
}

void fillFilterTables(EngineState& state, float rate) noexcept {
    fillFilterTables(state.svfCoefficientTable, state.biquadTanTable, rate);
}

void fillFilterTables(float (&svfCoefficients)[kFilterTableEntries], float (&biquadTans)[kFilterTableEntries],
                      float rate) noexcept {
    const double svfRate = static_cast<double>(kSvfTableScale) * oversamplingFactor(rate) * rate;
    const double biquadRate = static_cast<double>(kBiquadTableScale) * rate;
    for (int i = 0; i < kFilterTableEntries; ++i) {
        svfCoefficients[i] = static_cast<float>(2.0 * std::sin(kPi * i / svfRate));
        biquadTans[i] = static_cast<float>(std::tan(kPi * i / biquadRate));
    }
}

}  // namespace tapestrine::dsp
