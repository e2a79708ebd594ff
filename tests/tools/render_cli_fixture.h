// Runs tapestrine-render as a script would, in a scratch folder, and captures what it prints.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"

#include "tests/tools/test_paths.h"

namespace tapestrine::test {

class RenderCli : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tapestrine-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + quote(dir_)).c_str()); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    RunResult run(const std::vector<std::string>& args) const { return runCaptured(command(args), dir_); }

    // As run, but a run still going after the given seconds is ended: exit code 124, as timeout(1)
    // reports it, so that a tool that waits for ever fails the test instead of hanging it.
    RunResult runWithin(int seconds, const std::vector<std::string>& args) const {
        return runCaptured("timeout " + std::to_string(seconds) + " " + command(args), dir_);
    }

    static std::string command(const std::vector<std::string>& args) {
        std::string command = quote(kRenderTool);
        for (const std::string& a : args) command += " " + quote(a);
        return command;
    }

    std::string dir_;
};

inline size_t countLines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

inline std::vector<size_t> peaks(const std::vector<float>& channel) {
    std::vector<size_t> found;
    for (size_t i = 0; i < channel.size(); ++i)
        if (std::fabs(channel[i]) > 0.01f) found.push_back(i);
    return found;
}

}  // namespace tapestrine::test
