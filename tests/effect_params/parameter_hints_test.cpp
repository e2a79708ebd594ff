// Hover hints: the text of every tag, the cut at 128 characters, and tags outside the table.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "effect/parameter_hints.h"
#include "parameters/parameter_index.h"
#include "golden_file.h"

namespace {

constexpr unsigned char kCanary = 0xA5;
constexpr std::size_t kCanaryBytes = 8;

// The hint of `tag` from a buffer that starts full of canary bytes. Checks that all 129 bytes of
// the buffer were written (text, then NULs) and not one byte past it.
std::string hintOf(int32_t tag) {
    std::vector<char> buffer(kParameterHintBytes + kCanaryBytes, char(kCanary));
    getParameterHint(tag, buffer.data());
    const std::string text(buffer.data());
    EXPECT_LE(text.size(), 128u) << "tag " << tag;
    for (std::size_t i = text.size(); i < kParameterHintBytes; ++i)
        EXPECT_EQ(buffer[i], '\0') << "tag " << tag << ", byte " << i << " left stale";
    for (std::size_t i = kParameterHintBytes; i < buffer.size(); ++i)
        EXPECT_EQ((unsigned char)buffer[i], kCanary) << "tag " << tag << ", byte " << i << " written";
    return text;
}

TEST(ParameterHints, EveryEditorTagMatchesTheGoldenTexts) {
    const auto rows = readTabFile(goldenPath("hints.txt"));
    ASSERT_EQ(rows.size(), 358u);
    for (int32_t tag = 0; tag < 358; ++tag) {
        ASSERT_EQ(rows[tag].size(), 2u) << "line " << tag;
        ASSERT_EQ(std::stoi(rows[tag][0]), tag);
        EXPECT_EQ(hintOf(tag), rows[tag][1]) << "tag " << tag;
    }
}

TEST(ParameterHints, LongestTextIsCutAfter128Characters) {
    const std::string text = hintOf(kTapPad);
    EXPECT_EQ(text.size(), 128u);
    EXPECT_EQ(text.substr(text.size() - 17), "depending on the ");
}

TEST(ParameterHints, AboutDisplayHasALineOfItsOwn) {
    const std::string text = hintOf(kVEK417);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("index param["), std::string::npos);
}

TEST(ParameterHints, PrivateTagsWithoutTextNameThemselves) {
    const auto names = readTabFile(goldenPath("parameter-index-names.txt"));
    ASSERT_EQ(names.size(), 429u);
    for (int32_t tag = 359; tag <= kAllParams; ++tag)
        EXPECT_EQ(hintOf(tag), "index param[" + std::to_string(tag) + "] = " + names[tag][1]);
}

TEST(ParameterHints, TagsOutsideTheNameTableGiveEmptyText) {
    for (int32_t tag : {-1, -2, -358, INT_MIN, 429, int32_t(kPresetMenuTag), 452, 454, 455, 1000, INT_MAX})
        EXPECT_EQ(hintOf(tag), "") << "tag " << tag;
    getParameterHint(0, nullptr);
}

}  // namespace
