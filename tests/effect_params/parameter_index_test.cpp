// The ParameterIndex number space: enumerator values and their names as text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "effect/parameter_index.h"
#include "golden_file.h"

namespace {

std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    for (const auto& row : readTabFile(goldenPath("parameter-index-names.txt"))) names.push_back(row.at(1));
    return names;
}

TEST(ParameterIndexNames, EveryValueHasItsEnumeratorName) {
    const std::vector<std::string> names = goldenNames();
    ASSERT_EQ(names.size(), 429u);
    for (int32_t i = 0; i < 429; ++i) EXPECT_EQ(parameterIndexName(i), names[i]) << "index " << i;
}

TEST(ParameterIndexNames, OutsideTheNumberSpaceGivesEmptyText) {
    for (int32_t index : {-1, -429, INT_MIN, 429, int32_t(kHintsOnOffTag), INT_MAX}) {
        const char* name = parameterIndexName(index);
        ASSERT_NE(name, nullptr) << index;
        EXPECT_STREQ(name, "") << index;
    }
}

// The identifiers the rest of the code uses must carry the value whose name they spell; one from
// every group, the oddly spelled ones included.
TEST(ParameterIndexNames, EnumeratorsSitAtTheValueOfTheirName) {
    struct Case {
        int32_t value;
        const char* identifier;
    };
#define CASE(e) \
    Case {      \
        e, #e   \
    }
    const Case cases[] = {
        CASE(kOnOff),
        CASE(kSyncMod),
        CASE(kTapTempoPad),
        CASE(kAmtPostTap2),
        CASE(kTypeFilter7),
        CASE(kOnOffTap0),
        CASE(kLinkTap7),
        CASE(kModeFB),
        CASE(kTapToFB7),
        CASE(kLinkPanFB),
        CASE(kVARiationRev),
        CASE(kNumParams),
        CASE(kTapPad),
        CASE(kEndMIDIparameters),
        CASE(kGainTap0Display),
        CASE(kDryWetRev7Display),
        CASE(kCurrentTempoDown),
        CASE(kDelayTimeTap0Down),
        CASE(kDelayTimeTap7Up),
        CASE(kMIDILearnVEK417),
        CASE(kPanic),
        CASE(kResetFreqtKick),
        CASE(kVEK417),
        CASE(kActiveFBGhost),
        CASE(kDelayTimeTap0Proces_ms),
        CASE(kDelayTimeTap7Proces_note),
        CASE(kSideTap7),
        CASE(kBufferSize),
        CASE(kMIDIEvents),
        CASE(kAllParams),
    };
#undef CASE
    const std::vector<std::string> names = goldenNames();
    ASSERT_EQ(names.size(), 429u);
    for (const Case& c : cases) {
        ASSERT_GE(c.value, 0) << c.identifier;
        ASSERT_LT(c.value, 429) << c.identifier;
        EXPECT_EQ(names[c.value], c.identifier);
    }
    EXPECT_EQ(kAbout, kVEK417);
}

}  // namespace
