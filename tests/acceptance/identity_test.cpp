// What a host learns about the plug-in before it opens an editor or processes a sample.
#include <set>

#include "tests/acceptance/plugin_run_fixture.h"

namespace tapestrine::acceptance {
namespace {

TEST_F(PluginRun, ReportsItsIdentityToTheHost) {
    const RunResult r = run({"--info"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto info = parseInfo(r.out);
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"name", "VEK 417 Tapestrine"}, {"vendor_version", "17235968 (0x01070000)"},
        {"num_params", "216"},          {"num_inputs", "2"},
        {"num_outputs", "2"},           {"unique_id", "0x56343137 'V417'"},
        {"category", "1 effect"},
    };
    for (const auto& e : expected) {
        const auto it = info.find(e.key);
        ASSERT_NE(it, info.end()) << e.key << " missing from\n" << r.out;
        EXPECT_EQ(it->second, e.value) << e.key;
    }

    // "flags: 0x.. name,name,...": the editor and the program-chunk flags must both be there.
    const std::string flags = info.count("flags") ? info.at("flags") : std::string();
    const size_t space = flags.find(' ');
    ASSERT_NE(space, std::string::npos) << flags;
    std::set<std::string> names;
    std::istringstream list(flags.substr(space + 1));
    for (std::string name; std::getline(list, name, ',');) names.insert(name);
    EXPECT_EQ(names.count("editor"), 1u) << flags;
    EXPECT_EQ(names.count("chunks"), 1u) << flags;
}

TEST_F(PluginRun, ListsEveryParameterOnceUnderItsOwnName) {
    const RunResult r = run({"--list"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 216u);
    std::set<std::string> names;
    for (const std::string& line : lines) {
        const std::string name = nameOfListLine(line);
        EXPECT_FALSE(name.empty()) << line;
        EXPECT_LE(name.size(), 9u) << line;  // the longest name the plug-in has is nine characters
        names.insert(name);
    }
    EXPECT_EQ(names.size(), lines.size()) << "a name is used twice";
}

}  // namespace
}  // namespace tapestrine::acceptance
