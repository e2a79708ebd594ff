// The display texts a host shows: tapestrine-render's --list for the default program, against a
// golden list (index, name, label, display text) checked by hand, and after the host has changed
// values of several kinds.
#include <map>

#include "tests/acceptance/plugin_run_fixture.h"

namespace tapestrine::acceptance {
namespace {

struct ShownParameter {
    std::string name, label, display;
    bool operator==(const ShownParameter& o) const {
        return name == o.name && label == o.label && display == o.display;
    }
};

std::ostream& operator<<(std::ostream& out, const ShownParameter& p) {
    return out << '"' << p.name << "\" \"" << p.label << "\" \"" << p.display << '"';
}

// Lines that begin like --list's (index, name, label, display text) by index.
std::map<int, ShownParameter> displayColumn(const std::string& listOutput) {
    std::map<int, ShownParameter> texts;
    for (const std::string& line : splitLines(listOutput)) {
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '\t') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        if (fields.size() < 4) {
            ADD_FAILURE() << "short line: " << line;
            continue;
        }
        texts[std::stoi(fields[0])] = {fields[1], fields[2], fields[3]};
    }
    return texts;
}

TEST_F(PluginRun, DefaultProgramShowsTheDocumentedTexts) {
    const RunResult r = run({"--list"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto shown = displayColumn(r.out);
    const auto golden = displayColumn(slurp(TAPESTRINE_ACCEPTANCE_GOLDEN_DIR "/default-display.tsv"));
    ASSERT_EQ(golden.size(), 216u);
    EXPECT_EQ(shown.size(), golden.size());
    for (const auto& [index, expected] : golden) {
        const auto it = shown.find(index);
        ASSERT_NE(it, shown.end()) << "no line for parameter " << index;
        EXPECT_EQ(it->second, expected) << "parameter " << index;
    }
}

TEST_F(PluginRun, ChangedValuesShowTheirTexts) {
    const struct {
        const char* setting;
        int index;
        const char* text;
    } cases[] = {
        {"TimeMode=0", 4, "Time"},   {"GainT1=0.25", 48, "-12.0"},  {"PanTap2=0.995", 65, "0<>100"},
        {"TypeFT3=1", 74, "HSHC"},   {"ZoomDel=0.5", 7, "3 bars"},  {"Note=0.0635", 6, "1T"},
        {"WidthT1=0.5", 56, "0.0"},  {"DelayT1=0.25", 24, "2000"},  {"FreqFT1=1", 80, "20000"},
        {"WaveMod=0.75", 16, "Saw"}, {"ModeFB=1", 192, "MultiTap"},
    };
    std::vector<std::string> args;
    for (const auto& c : cases) {
        args.push_back("--set");
        args.push_back(c.setting);
    }
    args.push_back("--list");
    const RunResult r = run(args);
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto shown = displayColumn(r.out);
    for (const auto& c : cases) EXPECT_EQ(shown.at(c.index).display, c.text) << c.setting;
    // In MULTITAP the feedback source is no single tap.
    EXPECT_EQ(shown.at(201).display, "Tap -");
}

}  // namespace
}  // namespace tapestrine::acceptance
