// The ParameterIndex number space: enumerator values and their names as text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "parameters/parameter_index.h"
#include "golden_file.h"

namespace {

std::vector<std::string> goldenNames() {
    std::vector<std::string> names;
    // Column 1 of each row is the enumerator name; row.at throws on a row with fewer than two
    // fields, which fails the test instead of reading past the row.
    for (const auto& row : readTabFile(goldenPath("parameter-index-names.txt"))) names.push_back(row.at(1));
    return names;
}

TEST(ParameterIndexNames, EveryValueHasItsEnumeratorName) {
    const std::vector<std::string> names = goldenNames();
    ASSERT_EQ(names.size(), 429u);
    // Row i is taken as index i, so the golden file must list indices 0 through 428 in order.
    for (int32_t i = 0; i < 429; ++i) EXPECT_EQ(parameterIndexName(i), names[i]) << "index " << i;
}

TEST(ParameterIndexNames, OutsideTheNumberSpaceGivesEmptyText) {
    for (int32_t index : {-1, -429, INT_MIN, 429, int32_t(kHintsOnOffTag), INT_MAX}) {
        const char* name = parameterIndexName(index);
        ASSERT_NE(name, nullptr) << index;
        EXPECT_STREQ(name, "") << index;
    }
}

}  // namespace
