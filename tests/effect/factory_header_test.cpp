// The bank as C header text, written by the editor base to the path it is given. A golden excerpt
// holds the include guard, every name, the parameter-name comment, the first two and the last
// program lines and the end; every program line between is checked for its shape.
#include <regex>
#include <sstream>

#include "tests/effect/storage_fixture.h"

using namespace tapestrine;

namespace {

constexpr size_t kNameLines = 52;                           // names 0-5, five a line, the last 256-258
constexpr size_t kFirstProgramLine = 3 + kNameLines + 3;    // guard, blank, names, blank, macro, comment
constexpr size_t kLineCount = kFirstProgramLine + 259 + 2;  // programs, blank, #endif

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string text(const std::string& path) {
    const Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class FactoryHeader : public StorageTest {};

TEST_F(FactoryHeader, WholeBankAsCHeaderText) {
    markBank(0);
    bank().presets[3].setName("");
    std::memcpy(bank().presets[4].name, "Twenty-four characters!!", 24);  // no NUL
    bank().presets[5].values[0] = 1.0f / 3.0f;
    ASSERT_TRUE(editor()->exportFactoryHeader(file("presets.h").c_str()));

    const std::string header = text(file("presets.h"));
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header.back(), '\n');
    const std::vector<std::string> lines = linesOf(header);
    ASSERT_EQ(lines.size(), kLineCount);
    const std::regex programLine(R"(/\*.{24}\*/ \{(\d+\.\d{6}f,){215}\d+\.\d{6}f\}(,\\)?)");
    for (size_t p = 0; p < 259; ++p) {
        const std::string& line = lines[kFirstProgramLine + p];
        EXPECT_TRUE(std::regex_match(line, programLine)) << p << ": " << line.substr(0, 60);
        EXPECT_EQ(line.substr(line.size() - 3) == "},\\", p < 258) << p;
    }

    std::string excerpt;
    for (size_t i = 0; i < kFirstProgramLine + 2; ++i) excerpt += lines[i] + "\n";
    for (size_t i = kLineCount - 3; i < kLineCount; ++i) excerpt += lines[i] + "\n";
    EXPECT_EQ(excerpt, text(TAPESTRINE_EFFECT_GOLDEN_DIR "/factory-header-excerpt.txt"));
}

// Without a writable place nothing is written and the answer says so; no message.
TEST_F(FactoryHeader, UnwritablePathAnswersFalse) {
    EXPECT_FALSE(editor()->exportFactoryHeader(file("missing/presets.h").c_str()));
    EXPECT_FALSE(editor()->exportFactoryHeader(nullptr));
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
