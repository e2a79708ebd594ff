// getParameterDisplay through the effect object, as a host and the AAX bridge reach it: texts of
// the working values the effect keeps after a host sets a value, the display probe, the feedback
// mode behind SelectFB, the rate behind the delay texts, and indices that are not host parameters.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "effect/display_probe.h"
#include "parameters/parameter_index.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect_display/display_fixture.h"

namespace tapestrine::effect::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class EffectDisplay : public EffectTest {
protected:
    void SetUp() override { ASSERT_NE(createEffect(), nullptr); }

    void setHost(int32_t index, float value) {
        AEffect* e = effect->getAeffect();
        e->setParameter(e, index, value);
    }
    // The text a host reads through effGetParamDisplay, its buffer starting out with the bytes
    // of `fill` and a NUL.
    std::string hostDisplay(int32_t index, const std::string& fill = std::string()) {
        return guardedText([&](char* t) {
            std::memcpy(t, fill.c_str(), fill.size() + 1);
            dispatch(effGetParamDisplay, index, 0, t);
        });
    }
    std::string probeDisplay(int32_t index, float value) {
        return guardedText([&](char* t) {
            writeDisplayProbe(t, value);
            dispatch(effGetParamDisplay, index, 0, t);
        });
    }
};

TEST_F(EffectDisplay, TextsShowTheWorkingValueTheEffectKeeps) {
    const struct {
        int32_t index;
        float hostValue;
        const char* text;
    } cases[] = {
        {kOnOff, 0.7f, "ON"},
        {kTimeTempoSync, 0.2f, "Time"},   // working 0.0
        {kTimeTempoSync, 0.3f, "Tempo"},  // working 0.5
        {kTimeTempoSync, 0.8f, "Sync"},   // working 1.0
        {kNumMod, 0.3f, "Num 2"},         // working 0.25
        {kZoomDelay, 0.5f, "3 bars"},     // the host's 0..1 is 0..18 inside: 9
        {kZoomDelay, 1.0f, "8000 ms"},
        {kModeFB, 1.0f, "MultiTap"},
        {kModeFB, 0.0f, "Tapestrine"},
        {kWidthTap0, 0.5f, "0.0"},  // the side gain: mono
        {kWidthTap0 + 1, 0.125f, "-100.0"},
        {kWidthTap0 + 2, 0.3f, "-53.3"},
        {kWidthTap0 + 3, 0.0f, "-200.0"},
        {kGainTap0, 5.0f, "12.0"},  // limited to 1.0 when set
        {kGainTap0 + 1, -2.0f, "-100.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " host value " + std::to_string(c.hostValue));
        setHost(c.index, c.hostValue);
        EXPECT_EQ(c.text, hostDisplay(c.index, "stale text"));
    }
}

TEST_F(EffectDisplay, ProbeFormatsTheValueItNamesAndChangesNothing) {
    const struct {
        int32_t index;
        float probe;
        const char* text;
    } cases[] = {
        {kInputGain, 0.5f, "0.0"},
        {kZoomDelay, 0.5f, "3 bars"},  // 0.5 x 18 = 9
        {kModeFB, 0.5f, "MultiTap"},
        {kWaveMod, 0.5f, "Tri"},
        // Negative values count as 0, and so does NaN.
        {kCurrentTempo, -3.0f, "30.00"},
        {kZoomDelay, -3.0f, "100 ms"},
        {kZoomDelay, kNaN, "100 ms"},
        {kInputGain, kNaN, "-100.0"},
        {kTypeFilter0, kNaN, "LPF"},
        // Above the range a probe reads as the largest value the parameter can be set to.
        {kZoomDelay, 1e30f, "8000 ms"},
        {kZoomDelay, 17.0f / 18.0f, "11 bars"},
        {kInputGain, kInf, "12.0"},
        {kCurrentTempo, 7.0f, "350.0"},
        {kCutFilter0, 1e30f, "20000"},
        {kResoBandFilter0, 100.0f, "100.0"},
        {kSelectFB, 0.5f, "Tap 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " probe " + std::to_string(c.probe));
        const float hostBefore = effect->getAeffect()->getParameter(effect->getAeffect(), c.index);
        const std::string current = hostDisplay(c.index);
        EXPECT_EQ(c.text, probeDisplay(c.index, c.probe));
        EXPECT_EQ(hostBefore, effect->getAeffect()->getParameter(effect->getAeffect(), c.index));
        EXPECT_EQ(current, hostDisplay(c.index));
    }
}

TEST_F(EffectDisplay, OnlyTheWholeTagMakesAProbe) {
    setHost(kInputGain, 1.0f);
    const float half = 0.5f;
    const std::string halfBytes(reinterpret_cast<const char*>(&half), sizeof(half));
    EXPECT_EQ("12.0", hostDisplay(kInputGain, "1EAC" + halfBytes));
    EXPECT_EQ("12.0", hostDisplay(kInputGain, "1EA"));
    EXPECT_EQ("12.0", hostDisplay(kInputGain, "D1EA" + halfBytes));
    // The tag's bytes in memory on the little-endian machines the plug-in is built for.
    EXPECT_EQ("0.0", hostDisplay(kInputGain, "1EAD" + halfBytes));
}

// A width probe goes through the same mapping as a width the host sets, so the bridge's texts
// match the ones the host shows for the same value.
TEST_F(EffectDisplay, WidthProbeReadsAsTheParameterWouldAfterBeingSet) {
    for (float v : {0.0f, 0.06f, 0.125f, 0.3f, 0.5f, 0.7f, 0.875f, 0.95f, 1.0f}) {
        SCOPED_TRACE("value " + std::to_string(v));
        const std::string probed = probeDisplay(kWidthTap0 + 4, v);
        setHost(kWidthTap0 + 4, v);
        EXPECT_EQ(hostDisplay(kWidthTap0 + 4), probed);
    }
}

TEST_F(EffectDisplay, SelectFbNamesATapOnlyInTapestrineMode) {
    EXPECT_EQ("Tap 8", hostDisplay(kSelectFB));
    EXPECT_EQ("Tap 3", probeDisplay(kSelectFB, 0.375f));
    setHost(kModeFB, 1.0f);
    EXPECT_EQ("MultiTap", hostDisplay(kModeFB));
    EXPECT_EQ("Tap -", hostDisplay(kSelectFB));
    EXPECT_EQ("Tap -", probeDisplay(kSelectFB, 0.375f));
    // MULTIFB is reached only inside the effect (programs hold 2; a host's 0..1 cannot).
    effect->setParameterInternal(kModeFB, 2.0f);
    EXPECT_EQ("MultiFB", hostDisplay(kModeFB));
    EXPECT_EQ("Tap -", hostDisplay(kSelectFB));
    setHost(kModeFB, 0.0f);
    setHost(kSelectFB, 0.25f);
    EXPECT_EQ("Tap 2", hostDisplay(kSelectFB));
}

TEST_F(EffectDisplay, DelayTextsUseTheRateTheDelayLinesAreSizedFor) {
    // Time mode: the delays are the values set (Tempo and Sync fit them to note units).
    setHost(kTimeTempoSync, 0.0f);
    setHost(kDelayTimeTap0, 0.5f);
    setHost(kDelayTimeTap0 + 1, 0.0125f);
    for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        effect->setSampleRate(rate);
        EXPECT_EQ("4000", hostDisplay(kDelayTimeTap0));
        EXPECT_EQ("100", hostDisplay(kDelayTimeTap0 + 1));
    }
    // A refused rate leaves the lines as they were, and so the texts.
    effect->setSampleRate(22050.0f);
    EXPECT_EQ("4000", hostDisplay(kDelayTimeTap0));
    char text[kParameterDisplayBytes];
    effect->samplesToMsString(1920.0f, text, 1);
    EXPECT_STREQ("10.0 ms", text);
}

TEST_F(EffectDisplay, IndicesOutsideTheHostParametersGiveAnEmptyText) {
    for (int32_t index : {int32_t{-1}, int32_t{INT_MIN}, int32_t{kNumParams}, int32_t{kTapPad}, int32_t{kAllParams},
                          int32_t{INT_MAX}}) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ("", guardedText([&](char* t) {
                      std::strcpy(t, "stale");
                      effect->getParameterDisplay(index, t);
                  }));
        EXPECT_EQ("", guardedText([&](char* t) {
                      writeDisplayProbe(t, 0.5f);
                      effect->getParameterDisplay(index, t);
                  }));
    }
    effect->getParameterDisplay(kInputGain, nullptr);
}

TEST_F(EffectDisplay, TextHelpersOfTheEffect) {
    char text[kParameterDisplayBytes];
    effect->gainToDbString(4.0f, text, 1);
    EXPECT_STREQ("12.0", text);
    effect->gainToDbUnitString(4.0f, text, 0);
    EXPECT_STREQ("12dB", text);
    effect->delayToString(0.5f, text, 0);
    EXPECT_STREQ("4000", text);
    effect->samplesToMsString(551.25f, text, 1);
    EXPECT_STREQ("12.5 ms", text);
}

}  // namespace
}  // namespace tapestrine::effect::test
