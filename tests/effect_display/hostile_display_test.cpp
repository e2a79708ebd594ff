// Values no working value can hold (the effect limits what it stores and what a probe names, but
// the formatter does not rely on it): every text of every parameter stays within its bytes, and
// every list lookup takes the nearest entry instead of reading outside the list.
#include <cfloat>
#include <limits>

#include "parameters/parameter_index.h"
#include "tests/effect_display/display_fixture.h"

namespace tapestrine::effect::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(HostileDisplay, EveryParameterKeepsItsTextWithinItsBytesForAnyValue) {
    const float values[] = {-1.0f, 1.5f, 2.0f, 19.0f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX, kNaN, kInf, -kInf, 1e-45f};
    for (float mode : {0.0f, 1.0f, 2.0f, kNaN}) {
        for (int32_t index = -2; index < kNumParams + 2; ++index) {
            for (float v : values) {
                SCOPED_TRACE("index " + std::to_string(index) + " value " + std::to_string(v));
                const std::string text = displayOf(index, v, contextAt44100(mode));
                if (index < 0 || index >= kNumParams) {
                    EXPECT_EQ("", text);
                }
            }
        }
    }
}

TEST(HostileDisplay, ListsTakeTheirNearestEntry) {
    const struct {
        int32_t index;
        float value;
        const char* text;
    } cases[] = {
        {kTypeFilter0, 2.0f, "HSHC"},       {kTypeFilter0, -1.0f, "LPF"},   {kTypeFilter0, kNaN, "LPF"},
        {kTypeFilterFB, 1e30f, "BiquadHP"}, {kWaveMod, 2.0f, "Rnd"},        {kSourceMod, kInf, "Out"},
        {kNumMod, 1e30f, "Num 8"},          {kNumMod, -kInf, "Num 1"},      {kDenomMod, kNaN, "Denom 1"},
        {kDenomMod, 3.0f, "Denom 96"},      {kZoomDelay, 19.0f, "8000 ms"}, {kZoomDelay, 1e30f, "8000 ms"},
        {kZoomDelay, -5.0f, "100 ms"},      {kZoomDelay, kNaN, "100 ms"},   {kCurrentNote, 7.0f, "128T"},
        {kCurrentNote, -1.0f, "1"},         {kOutputMix, 2.0f, "0<>100"},   {kOutputMix, -1.0f, "100<>0"},
        {kOutputMix, kNaN, "100<>0"},       {kInputGain, kNaN, "-100.0"},   {kSelectFB, 1e30f, "Tap ******"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " value " + std::to_string(c.value));
        EXPECT_EQ(c.text, displayOf(c.index, c.value));
    }
}

TEST(HostileDisplay, NullTextWritesNothing) {
    formatParameterDisplay(kInputGain, 0.5f, contextAt44100(), nullptr);
}

}  // namespace
}  // namespace tapestrine::effect::test
