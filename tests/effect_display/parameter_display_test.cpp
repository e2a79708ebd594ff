// The display text of every kind of host parameter at chosen values: the ends of each range, the
// steps between list entries and the thresholds of two-way choices, with the exact text a host
// shows. Values are working values (ZoomDel 0..18, ModeFB 0..2; side gains for the widths).
#include <set>
#include <string>

#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"
#include "tests/effect_display/display_fixture.h"

namespace tapestrine::effect::test {
namespace {

struct TextCase {
    int32_t index;
    float value;
    const char* text;
};

template <std::size_t N>
void expectTexts(const TextCase (&cases)[N], const DisplayContext& context = contextAt44100()) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " value " + std::to_string(c.value));
        EXPECT_EQ(c.text, displayOf(c.index, c.value, context));
    }
}

TEST(ParameterDisplay, SwitchesAndTwoWayChoicesTurnAboveOneHalf) {
    const TextCase cases[] = {
        {kOnOff, 1.0f, "ON"},
        {kOnOff, 0.5f, "OFF"},
        {kOnOff, 0.5000001f, "ON"},
        {kActiveMod, 1.0f, "ON"},
        {kActiveRev, 0.0f, "OFF"},
        {kActiveFilter0 + 3, 1.0f, "ON"},
        {kActiveDrv0 + 7, 1.0f, "ON"},
        {kActiveRev0, 1.0f, "ON"},
        {kOnOffTap0 + 4, 0.0f, "OFF"},
        {kActiveFilterFB, 1.0f, "ON"},
        {kActiveDrvFB, 1.0f, "ON"},
        {kActiveFB, 0.0f, "OFF"},
        {kModeRev, 1.0f, "OUT"},
        {kModeRev, 0.0f, "TAP"},
        {kTypeRev, 1.0f, "PLATE"},
        {kTypeRev, 0.0f, "SPRING"},
        {kTapTempoPad, 1.0f, "Tempo"},
        {kTapTempoPad, 0.0f, "Tap"},
        {kAmtPostTap0 + 2, 1.0f, "Post"},
        {kAmtPostTap0 + 2, 0.0f, "Pre"},
        {kPhaseFilter0, 1.0f, "NEG"},
        {kPhaseFilter0, 0.0f, "POS"},
        {kPrePostDrv0 + 1, 1.0f, "PRE"},
        {kPrePostDrv0 + 1, 0.0f, "POST"},
        {kLinkTap0 + 5, 1.0f, "LINK"},
        {kLinkTap0 + 5, 0.0f, "NoLINK"},
        {kTapToFB0 + 6, 1.0f, "ToFB"},
        {kTapToFB0 + 6, 0.0f, "OFF"},
        {kVARiationRev, 1.0f, "REFINED"},
        {kVARiationRev, 0.0f, "LEGACY"},
        // These two are on for any value but 0.
        {kSynchroMod, 0.0f, "OFF"},
        {kSynchroMod, 0.0001f, "ON"},
        {kLinkPanFB, 0.0f, "NoLink"},
        {kLinkPanFB, 0.0001f, "Link"},
        // The switch at index 8 has no value text at all.
        {kSyncMod, 1.0f, ""},
        {kSyncMod, 0.0f, ""},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, LevelsInDecibelsCutToOneDecimal) {
    const TextCase cases[] = {
        // 4 v^2: 0.5 is unity, 1.0 is +12 dB; the fraction is cut, not rounded (-27.958 at 0.1).
        {kInputGain, 0.5f, "0.0"},
        {kInputGain, 1.0f, "12.0"},
        {kOutputGain, 0.25f, "-12.0"},
        {kGainTap0, 0.1f, "-27.9"},
        {kGainTap0 + 7, 0.005f, "-100.0"},
        {kGainTap0 + 7, 0.0f, "-100.0"},
        {kGainTap0 + 7, 0.0051f, "-79.6"},
        // Filter gains: 36 v - 18 dB through dB2string, five characters.
        {kGainFilter0, 0.5f, "0.000"},
        {kGainFilter0 + 4, 1.0f, "18.00"},
        {kGainFilter0 + 4, 0.0f, "-18.0"},
        {kGainFilter0 + 7, 0.75f, "8.999"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, BalancesAsTwoPercentagesThatAddUpToOneHundred) {
    const TextCase cases[] = {
        {kOutputMix, 0.5f, "50<>50"},
        {kOutputMix, 0.0f, "100<>0"},
        {kOutputMix, 1.0f, "0<>100"},
        {kAmtRev, 0.995f, "0<>100"},
        {kAmtRev, 0.99f, "1<>99"},
        {kPanTap0 + 3, 0.25f, "75<>25"},
        {kSourceFilter0 + 6, 0.01f, "99<>1"},
        {kDryWetRev0, 0.75f, "25<>75"},
        {kPanRFB, 1.0f, "0<>100"},
        {kPanLFB, 0.0f, "100<>0"},
        {kSourceFilterFB, 0.5f, "50<>50"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, PercentagesWithOneRoundedDecimal) {
    const TextCase cases[] = {
        {kDampRev, 0.125f, "12.5"},
        {kDampRev, 1.0f, "100.0"},
        {kAmtTap0 + 1, 0.333f, "33.3"},
        {kAmtTap0 + 1, 0.0f, "0.0"},
        {kResoBandFilter0, 0.125f, "12.5"},
        // Rounded, where the truncating texts above are cut: 66.66 shows as 66.7.
        {kResoBandFilter0 + 2, 0.6666f, "66.7"},
        {kSaturationDrv0, 0.5f, "50.0"},
        {kGainFB, 1.0f, "100.0"},
        {kResoBandFilterFB, 0.0f, "0.0"},
        {kSaturationDrvFB, 0.999f, "99.9"},
        // Modulation depths are bipolar around one half.
        {kDepthFilter0, 0.5f, "0.0"},
        {kDepthFilter0, 0.0f, "-100.0"},
        {kDepthFilter0 + 5, 1.0f, "100.0"},
        {kDepthFilterFB, 0.25f, "-50.0"},
        {kDepthFilterFB, 0.4999f, "-0.0"},  // the C runtime keeps the sign of a value that rounds to 0
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, CutoffsInWholeHertzFromTwentyHertzToTwentyKilohertz) {
    const TextCase cases[] = {
        {kCutFilter0, 0.0f, "20"},  {kCutFilter0, 0.5f, "632"},  {kCutFilter0 + 7, 1.0f, "20000"},
        {kCutFilterFB, 0.1f, "40"}, {kCutFilterFB, 0.5f, "632"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, TimingTextsOfModeTempoNoteAndZoom) {
    const TextCase cases[] = {
        {kTimeTempoSync, 0.0f, "Time"},
        {kTimeTempoSync, 0.09f, "Time"},
        {kTimeTempoSync, 0.5f, "Tempo"},
        {kTimeTempoSync, 1.0f, "Sync"},
        // Compared in double precision: the float nearest 0.1 lies above it, the one nearest 0.9
        // below it.
        {kTimeTempoSync, 0.1f, "Tempo"},
        {kTimeTempoSync, 0.9f, "Tempo"},
        {kTimeTempoSync, 0.90000004f, "Sync"},
        {kCurrentTempo, 0.28125f, "120.0"},
        {kCurrentTempo, 0.0f, "30.00"},
        {kCurrentTempo, 1.0f, "350.0"},
        // Note: each bound belongs to the lower value, compared in double precision, so the float
        // nearest 0.063 (just above it) already shows the next value.
        {kCurrentNote, 0.0f, "1"},
        {kCurrentNote, 0.0625f, "1"},
        {kCurrentNote, 0.063f, "1T"},
        {kCurrentNote, 0.0635f, "1T"},
        {kCurrentNote, 0.25f, "2T"},
        {kCurrentNote, 0.5f, "8T"},
        {kCurrentNote, 0.5625f, "16"},
        {kCurrentNote, 0.9375f, "128"},
        {kCurrentNote, 0.94f, "128T"},
        {kCurrentNote, 1.0f, "128T"},
        // ZoomDel by its whole part; 18 is the longest time range again.
        {kZoomDelay, 0.0f, "100 ms"},
        {kZoomDelay, 1.0f, "500 ms"},
        {kZoomDelay, 5.0f, "8000 ms"},
        {kZoomDelay, 5.99f, "8000 ms"},
        {kZoomDelay, 6.0f, "1 beat"},
        {kZoomDelay, 7.0f, "1 bar"},
        {kZoomDelay, 9.0f, "3 bars"},
        {kZoomDelay, 17.0f, "11 bars"},
        {kZoomDelay, 18.0f, "8000 ms"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, DelaysInWholeMillisecondsOfTheEightSecondLine) {
    const TextCase cases[] = {
        {kDelayTimeTap0, 0.0f, "0"},          {kDelayTimeTap0, 0.5f, "4000"},      {kDelayTimeTap0 + 7, 1.0f, "8000"},
        {kDelayTimeTap0 + 2, 0.0125f, "100"},  // rounded to the nearest millisecond
        {kDelayTimeTap0 + 3, 0.00006f, "0"},  {kDelayTimeTap0 + 3, 0.00007f, "1"},
    };
    expectTexts(cases);
    // The same fractions read the same at any rate whose line holds eight seconds.
    const DisplayContext at96k{768000, 96000.0f, 0.0f, kNumerators, kDenominators};
    EXPECT_EQ("4000", displayOf(kDelayTimeTap0, 0.5f, at96k));
    EXPECT_EQ("100", displayOf(kDelayTimeTap0, 0.0125f, at96k));
}

TEST(ParameterDisplay, ModulationTexts) {
    const TextCase cases[] = {
        {kNumMod, 0.0f, "Num 1"},          {kNumMod, 0.25f, "Num 2"},     {kNumMod, 0.124f, "Num 1"},
        {kNumMod, 0.125f, "Num 2"},        {kNumMod, 1.0f, "Num 8"},      {kDenomMod, 0.0f, "Denom 1"},
        {kDenomMod, 0.5f, "Denom 12"},     {kDenomMod, 1.0f, "Denom 96"}, {kFreqMod, 0.0f, "0.00"},
        {kFreqMod, 0.125f, "0.41"},        {kFreqMod, 1.0f, "15.0"},      {kPhaseMod, 0.0f, "-90.0"},
        {kPhaseMod, 0.5f, "0.000"},        {kPhaseMod, 1.0f, "90.00"},    {kSourceMod, 0.0f, "In"},
        {kSourceMod, 1.0f / 9.0f, "Tap1"}, {kSourceMod, 0.5f, "Tap5"},    {kSourceMod, 8.0f / 9.0f, "Tap8"},
        {kSourceMod, 1.0f, "Out"},         {kSpeedMod, 0.0f, "1"},        {kSpeedMod, 0.125f, "125"},
        {kSpeedMod, 1.0f, "1000"},         {kWaveMod, 0.0f, "Sin"},       {kWaveMod, 0.124f, "Sin"},
        {kWaveMod, 0.125f, "Sqr"},         {kWaveMod, 0.5f, "Tri"},       {kWaveMod, 0.75f, "Saw"},
        {kWaveMod, 1.0f, "Rnd"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, WidthsShowTheSideGainWithWholeHundredsSnapped) {
    const TextCase cases[] = {
        {kWidthTap0, 1.0f, "100.0"},
        {kWidthTap0, 0.99999994f, "100.0"},
        {kWidthTap0, 0.996f, "100.0"},
        {kWidthTap0, 0.994f, "99.4"},
        {kWidthTap0, 0.0f, "0.0"},
        {kWidthTap0, 0.004f, "0.0"},
        {kWidthTap0, -0.004f, "0.0"},
        {kWidthTap0, 0.5f, "50.0"},
        {kWidthTap0 + 7, -1.0f, "-100.0"},
        {kWidthTap0 + 7, 1.995262f, "200.0"},
        {kWidthTap0 + 7, -1.995262f, "-200.0"},
        {kWidthTap0 + 1, 1.9f, "190.0"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, FilterKindsByNearestStep) {
    const TextCase cases[] = {
        {kTypeFilter0, 0.0f, "LPF"},         {kTypeFilter0, 1.0f / 7.0f, "BPF"},  {kTypeFilter0, 2.0f / 7.0f, "HPF"},
        {kTypeFilter0, 3.0f / 7.0f, "PEAK"}, {kTypeFilter0, 4.0f / 7.0f, "LSHB"}, {kTypeFilter0, 5.0f / 7.0f, "LSHC"},
        {kTypeFilter0, 6.0f / 7.0f, "HSHB"}, {kTypeFilter0 + 7, 1.0f, "HSHC"},    {kTypeFilter0, 0.07f, "LPF"},
        {kTypeFilter0, 0.0715f, "BPF"},      {kTypeFilterFB, 0.0f, "SVFLP"},      {kTypeFilterFB, 0.2f, "SVFBP"},
        {kTypeFilterFB, 0.4f, "SVFHP"},      {kTypeFilterFB, 0.6f, "BiquadLP"},   {kTypeFilterFB, 0.8f, "BiquadBP"},
        {kTypeFilterFB, 1.0f, "BiquadHP"},
    };
    expectTexts(cases);
}

TEST(ParameterDisplay, FeedbackModeAndItsSourceTap) {
    const TextCase modes[] = {
        {kModeFB, 0.0f, "Tapestrine"}, {kModeFB, 0.5f, "MultiTap"}, {kModeFB, 1.0f, "MultiTap"},
        {kModeFB, 1.99f, "MultiTap"},  {kModeFB, 2.0f, "MultiFB"},
    };
    expectTexts(modes);
    const TextCase tapestrine[] = {
        {kSelectFB, 1.0f, "Tap 8"},
        {kSelectFB, 0.125f, "Tap 1"},
        {kSelectFB, 0.5f, "Tap 4"},
        {kSelectFB, 0.3f, "Tap 2"},
    };
    expectTexts(tapestrine, contextAt44100(0.0f));
    // In the other two modes the source is not a single tap, whatever the value.
    for (float mode : {1.0f, 2.0f}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        EXPECT_EQ("Tap -", displayOf(kSelectFB, 1.0f, contextAt44100(mode)));
        EXPECT_EQ("Tap -", displayOf(kSelectFB, 0.125f, contextAt44100(mode)));
    }
}

// Every host parameter but index 8 shows something at its default, and a choice shows as many
// different texts as it has entries: a names list shorter or longer than the parameter table
// says, or a row that covers the wrong indices, shows up here.
TEST(ParameterDisplay, EveryParameterHasTextsAndEveryChoiceOneTextPerEntry) {
    for (int32_t index = 0; index < kNumParams; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        const ParameterInfo* info = parameterInfo(index);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(index == kSyncMod, displayOf(index, info->defaultValue).empty());
        if (info->kind != ParameterKind::Choice && info->kind != ParameterKind::Raw) continue;
        std::set<std::string> texts;
        for (int step = 0; step < info->steps; ++step) {
            const float v = info->kind == ParameterKind::Raw ? static_cast<float>(step)
                                                             : static_cast<float>(step) / (info->steps - 1);
            texts.insert(displayOf(index, v));
        }
        // ZoomDel's last range is its longest time range again.
        EXPECT_EQ(index == kZoomDelay ? info->steps - 1u : info->steps, texts.size());
    }
}

}  // namespace
}  // namespace tapestrine::effect::test
