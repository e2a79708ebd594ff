// Whole numbers from command-line and script words, for tapestrine-render's parsers.
//
// Callers: the option parser and the MIDI script parser, on their own thread. No allocation.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace tapestrine::render {

// The whole word as an integer in the given base within min..max. False, with out untouched, for
// anything else.
inline bool parseInteger(const std::string& word, int64_t min, int64_t max, int64_t& out, int base = 10) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, base);
    if (errno != 0 || end == nullptr || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace tapestrine::render
