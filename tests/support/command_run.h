// Runs a command line as a script would and captures its exit code, stdout and stderr through files
// in a scratch folder. Shared by the suites that drive tapestrine-render from the outside.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tapestrine::test {

struct RunResult {
    int rc = -1;
    std::string out;
    std::string err;
};

// Single-quotes a word for /bin/sh.
inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// command is already quoted; its output goes to scratchDir/stdout and scratchDir/stderr.
inline RunResult runCaptured(const std::string& command, const std::string& scratchDir) {
    const std::string out = scratchDir + "/stdout", err = scratchDir + "/stderr";
    RunResult result;
    const int status = std::system((command + " >" + quote(out) + " 2>" + quote(err)).c_str());
    result.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

}  // namespace tapestrine::test
