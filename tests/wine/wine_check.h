// Minimal checks for the Windows smoke programs (no test framework in the cross builds). A program
// ends with finish(name), which prints "OK <name>" only when every check passed; the runner looks
// for that line because a program that never ran (a 32-bit program without 32-bit Wine) also exits 0.
#pragma once

#include <cstdio>
#include <string>

namespace winecheck {

inline int& failures() {
    static int count = 0;
    return count;
}

inline void check(bool ok, const char* what, const char* file, int line) {
    if (!ok) {
        std::printf("FAIL %s:%d: %s\n", file, line, what);
        ++failures();
    }
}

// For checks that return an empty text when they hold and the problem otherwise.
inline void checkEmpty(const std::string& problem, const char* what, const char* file, int line) {
    if (!problem.empty()) {
        std::printf("FAIL %s:%d: %s: %s\n", file, line, what, problem.c_str());
        ++failures();
    }
}

inline int finish(const char* name) {
    if (failures() == 0)
        std::printf("OK %s\n", name);
    else
        std::printf("FAILED %s: %d check(s)\n", name, failures());
    std::fflush(stdout);
    return failures() == 0 ? 0 : 1;
}

}  // namespace winecheck

#define WINE_CHECK(condition) winecheck::check(!!(condition), #condition, __FILE__, __LINE__)
#define WINE_CHECK_EMPTY(problem) winecheck::checkEmpty((problem), #problem, __FILE__, __LINE__)
