// Runs tapestrine-render on the built plug-in as a script would: every run in the test's own
// scratch folder, which is also XDG_CONFIG_HOME and HOME, so the plug-in's registry values land
// there and never in the user's settings. Captures exit code, stdout and stderr.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

namespace tapestrine::acceptance {

inline const char* const kRenderTool = TAPESTRINE_RENDER_TOOL;
inline const char* const kPlugin = TAPESTRINE_PLUGIN_PATH;

using test::quote;
using test::runCaptured;
using test::RunResult;
using test::slurp;

inline std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string text = slurp(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PluginRun : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tapestrine-acceptance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + quote(dir_)).c_str()); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // The plug-in is always loaded; args follow --plugin. configDir defaults to the scratch folder.
    // launcher, already quoted, goes in front of the tool (a time or resource limit).
    RunResult run(const std::vector<std::string>& args, const std::string& configDir = std::string(),
                  const std::string& launcher = std::string()) const {
        const std::string config = configDir.empty() ? dir_ : configDir;
        std::string command = "env XDG_CONFIG_HOME=" + quote(config) + " HOME=" + quote(config) + " " + launcher +
                              (launcher.empty() ? "" : " ") + quote(kRenderTool) + " --plugin " + quote(kPlugin);
        for (const std::string& a : args) command += " " + quote(a);
        return runCaptured(command, dir_);
    }

    // A fresh config folder inside the scratch folder, for a run that must not see an earlier one's
    // registry values.
    std::string freshConfig(const std::string& name) const {
        const std::string folder = path(name);
        std::system(("mkdir -p " + quote(folder)).c_str());
        return folder;
    }

    std::string dir_;
};

// "key: value" lines of --info.
inline std::map<std::string, std::string> parseInfo(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

// --list lines, one per parameter: index, name, label, display text, value (tab-separated).
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string nameOfListLine(const std::string& line) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    return b == std::string::npos ? std::string() : line.substr(a + 1, b - a - 1);
}

}  // namespace tapestrine::acceptance
