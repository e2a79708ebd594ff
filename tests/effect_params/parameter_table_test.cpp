// The host parameter table: names, labels, defaults and kinds as the host and the effect see them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "parameters/parameter_table.h"
#include "golden_file.h"
#include "tests/support/guarded_text.h"

namespace {

using tapestrine::test::writeGuarded;

// Both write into a guarded buffer of exactly the text's declared size, so a name or label running
// past its bytes fails the test.
std::string nameOf(int32_t index) {
    return writeGuarded(kParameterNameBytes, [&](char* t) { getParameterNameText(index, t); });
}
std::string labelOf(int32_t index) {
    return writeGuarded(kParameterLabelBytes, [&](char* t) { getParameterLabelText(index, t); });
}

// Spells a kind as in the golden table's fifth column; only Choice and Raw carry their step count,
// so "choice:3" means a three-entry choice.
std::string kindText(const ParameterInfo& info) {
    switch (info.kind) {
        case ParameterKind::Switch:
            return "switch";
        case ParameterKind::SwitchNonZero:
            return "switch-nonzero";
        case ParameterKind::Level:
            return "level";
        case ParameterKind::Balance:
            return "balance";
        case ParameterKind::Choice:
            return "choice:" + std::to_string(info.steps);
        case ParameterKind::Raw:
            return "raw:" + std::to_string(info.steps);
    }
    // Reached for a kind value none of the cases name; "?" matches no golden entry, so such a
    // value fails the comparison.
    return "?";
}

TEST(ParameterTable, EveryHostParameterMatchesTheGoldenTable) {
    const auto rows = readTabFile(goldenPath("host-parameters.tsv"));
    ASSERT_EQ(rows.size(), size_t(kNumParams));
    for (int32_t i = 0; i < kNumParams; ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 5u);
        SCOPED_TRACE("index " + row[0] + " " + row[1]);
        // Golden row i must describe index i: a missing or extra line shifts every later row and
        // stops the test here.
        ASSERT_EQ(std::stoi(row[0]), i);
        EXPECT_EQ(nameOf(i), row[1]);
        EXPECT_EQ(labelOf(i), row[2]);
        // Compared exactly: the golden field must parse through strtof to the very float the table
        // holds, and a field strtof cannot read counts as 0.
        EXPECT_EQ(parameterDefault(i), std::strtof(row[3].c_str(), nullptr));
        const ParameterInfo* info = parameterInfo(i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(kindText(*info), row[4]);
        EXPECT_EQ(info->defaultValue, parameterDefault(i));
    }
}

// The real-host listing test compares against this file; it must not drift from the table.
TEST(ParameterTable, HostListingFileMatchesTheNames) {
    const auto rows = readTabFile(TAPESTRINE_HOST_EXPECTED_DIR "/tapestrine-parameters.txt");
    ASSERT_EQ(rows.size(), size_t(kNumParams));
    for (int32_t i = 0; i < kNumParams; ++i) {
        ASSERT_EQ(rows[i].size(), 2u) << "line " << i;
        EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(rows[i][1], nameOf(i)) << "line " << i;
    }
}

TEST(ParameterTable, IndicesOutsideTheTableGiveEmptyTextAndZero) {
    // 216 is the first index past the host table; 428 is still a ParameterIndex value and 429 the
    // first past them, so named private indices get no host name either.
    for (int32_t index : {-1, -216, INT_MIN, 216, 218, 428, 429, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(nameOf(index), "");
        EXPECT_EQ(labelOf(index), "");
        EXPECT_EQ(parameterDefault(index), 0.0f);
        EXPECT_EQ(parameterInfo(index), nullptr);
    }
}

TEST(ParameterTable, NullBuffersAreIgnored) {
    getParameterNameText(0, nullptr);
    getParameterLabelText(1, nullptr);
    fillDefaultValues(nullptr);
}

// Program 0 of the factory bank, written the way the factory program list gives it: the same
// defaults reached from a second description, so a slip in either place shows.
std::map<int32_t, float> factoryProgramZero() {
    // Values are working values, not the host's 0..1: ZoomDel's 18 is its longest time range.
    std::map<int32_t, float> v = {
        {kOnOff, 1},
        {kInputGain, 0.5f},
        {kOutputGain, 0.5f},
        {kOutputMix, 0.5f},
        {kTimeTempoSync, 0.5f},
        {kCurrentTempo, 0.28125f},
        {kCurrentNote, 0.5625f},
        {kZoomDelay, 18},
        {kSyncMod, 0},
        {kNumMod, 0},
        {kDenomMod, 0},
        {kFreqMod, 0.125f},
        {kPhaseMod, 0},
        {kSourceMod, 0},
        {kSpeedMod, 0.125f},
        {kSynchroMod, 0},
        {kWaveMod, 0},
        {kActiveMod, 0},
        {kModeRev, 0},
        {kTypeRev, 0},
        {kDampRev, 0.125f},
        {kAmtRev, 0.5f},
        {kActiveRev, 0},
        {kTapTempoPad, 0},
        {kModeFB, 0},
        {kSelectFB, 1},
        {kGainFB, 0},
        {kPanRFB, 1},
        {kPanLFB, 0},
        {kLinkPanFB, 0},
        {kTypeFilterFB, 0},
        {kCutFilterFB, 0.5f},
        {kResoBandFilterFB, 0.125f},
        {kSourceFilterFB, 0.5f},
        {kDepthFilterFB, 0.5f},
        {kActiveFilterFB, 0},
        {kSaturationDrvFB, 0.5f},
        {kActiveDrvFB, 0},
        {kActiveFB, 0},
        {kVARiationRev, 0},
    };
    // Defaults shared by all eight taps, keyed by each per-tap block's first index; 22 bases times
    // 8 taps plus the 40 single entries make 216.
    const std::pair<int32_t, float> perTap[] = {
        {kDelayTimeTap0, 0},     {kAmtTap0, 0},          {kAmtPostTap0, 0},
        {kGainTap0, 0.5f},       {kWidthTap0, 0.875f},   {kPanTap0, 0.5f},
        {kTypeFilter0, 0},       {kCutFilter0, 0.5f},    {kResoBandFilter0, 0.125f},
        {kGainFilter0, 0.5f},    {kSourceFilter0, 0.5f}, {kDepthFilter0, 0.5f},
        {kPhaseFilter0, 0},      {kActiveFilter0, 0},    {kPrePostDrv0, 0},
        {kSaturationDrv0, 0.5f}, {kActiveDrv0, 0},       {kDryWetRev0, 0.5f},
        {kActiveRev0, 0},        {kLinkTap0, 0},         {kTapToFB0, 0},
        {kOnOffTap0, 0},
    };
    for (int32_t tap = 0; tap < 8; ++tap)
        for (const auto& [base, value] : perTap) v[base + tap] = value;
    // Only the first tap starts switched on.
    v[kOnOffTap0] = 1;
    return v;
}

TEST(ParameterTable, DefaultsAreFactoryProgramZero) {
    const std::map<int32_t, float> program0 = factoryProgramZero();
    // The count reaches kNumParams only if every name and tap offset lands on its own index.
    ASSERT_EQ(program0.size(), size_t(kNumParams));
    // One slot past the table, filled like the rest with -7, a value no default holds; it must
    // still read -7 after the fill.
    float values[kNumParams + 1];
    std::fill(std::begin(values), std::end(values), -7.0f);
    fillDefaultValues(values);
    for (const auto& [index, value] : program0) EXPECT_EQ(values[index], value) << "index " << index;
    EXPECT_EQ(values[kNumParams], -7.0f) << "wrote past the 216 values";
}

// The order setDefaultParameters follows, written out from its description.
std::vector<int32_t> expectedDefaultOrder() {
    std::vector<int32_t> order;
    auto range = [&](int32_t first, int32_t last) {
        for (int32_t i = first; i <= last; ++i) order.push_back(i);
    };
    range(0, 0);
    range(1, 4);
    range(5, 5);
    range(6, 6);
    range(7, 7);
    range(8, 22);
    // 215 follows 22 and comes before 23, out of numeric order.
    range(215, 215);
    range(23, 23);
    // DelayT, AmtFBT, FBPostT, GainT, WidthT, PanTap, TypeFT, FreqFT, ResoFT, GainFT, SourceF,
    // DepthFT, PhaseFT, ActFltT, PreDrvT, DriveT, ActDrvT, RevTap, ActRevT, ActTap, LinkTap, TAPtoFB
    const int32_t tapBases[] = {24,  32,  40,  48,  56,  64,  72,  80,  88,  96,  104,
                                112, 120, 128, 136, 144, 152, 160, 168, 176, 184, 193};
    // Tap-major: all 22 parameters of tap 0, then all of tap 1, and so on.
    for (int32_t tap = 0; tap < 8; ++tap)
        for (int32_t base : tapBases) order.push_back(base + tap);
    // 176, the first tap's switch in the list above, comes a second time: set off with the other
    // taps, it is turned on again near the end.
    order.push_back(176);
    range(192, 192);
    range(201, 201);
    // 206..211 go before 202..205; since steps are checked position by position, any change to
    // this order fails the next test.
    range(206, 211);
    range(202, 205);
    range(212, 214);
    return order;
}

TEST(ParameterTable, DefaultStepsFollowTheApplicationOrder) {
    DefaultStep steps[kDefaultStepCount];
    fillDefaultSteps(steps);
    const std::vector<int32_t> expected = expectedDefaultOrder();
    // The 25 global steps, 176 per-tap steps and 16 closing ones must add up to kDefaultStepCount,
    // 217 entries.
    ASSERT_EQ(expected.size(), size_t(kDefaultStepCount));
    // Only the indices are checked here; the values are replayed in DefaultStepsEndInTheDefaults.
    for (int i = 0; i < kDefaultStepCount; ++i) EXPECT_EQ(steps[i].index, expected[i]) << "step " << i;
}

// Replaying the steps must end in the defaults, with every tap passing through "off" first.
TEST(ParameterTable, DefaultStepsEndInTheDefaults) {
    DefaultStep steps[kDefaultStepCount];
    fillDefaultSteps(steps);
    float replayed[kNumParams];
    std::fill(std::begin(replayed), std::end(replayed), -1.0f);
    std::vector<int> tapSwitchValues;
    // Later steps overwrite earlier ones, so replayed holds each index's last value; -1 marks an
    // index no step reached.
    for (const DefaultStep& s : steps) {
        ASSERT_GE(s.index, 0);
        ASSERT_LT(s.index, kNumParams);
        replayed[s.index] = s.value;
        if (s.index >= kOnOffTap0 && s.index <= kOnOffTap7) tapSwitchValues.push_back(int(s.value));
    }
    float defaults[kNumParams];
    fillDefaultValues(defaults);
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(replayed[i], defaults[i]) << "index " << i;
    // Eight zeros, one per tap switch in tap order, then the repeated first-tap switch set to 1.
    EXPECT_EQ(tapSwitchValues, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
