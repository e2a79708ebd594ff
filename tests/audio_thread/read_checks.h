// What the real-time tests share about reading parameters through the plug-in's AEffect: a value's
// bits, a parameter's display text, and the record of the bad reads one thread made (how many, and
// the first in full).
//
// Test-only. readText and BadReads::note allocate nothing and make no system call, so the audio
// thread may call them while it is watched; describe allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"

namespace tapestrine::test {

inline constexpr size_t kTextBytes = 256;  // room for a plug-in that writes past the nominal limit

inline bool sameBits(float a, float b) noexcept {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline void readText(AEffect* e, int32_t index, char (&text)[kTextBytes]) noexcept {
    text[0] = '\0';
    e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
    text[kTextBytes - 1] = '\0';
}

// The first read on one thread that broke a check, and how many did, kept without allocating: the audio
// thread's is written while it is watched. Read once the thread has ended.
struct BadReads {
    int count = 0;
    const char* check = nullptr;
    int32_t index = -1;
    float value = 0.0f;
    float expected = 0.0f;
    bool hasExpected = false;
    char text[kTextBytes] = {};
    char expectedText[kTextBytes] = {};

    // wantText null: no one value was expected (want is then ignored).
    void note(const char* what, int32_t at, float read, const char* shown, float want, const char* wantText) noexcept {
        if (count++ > 0) return;
        check = what;
        index = at;
        value = read;
        expected = want;
        hasExpected = wantText != nullptr;
        copyText(text, shown);
        copyText(expectedText, wantText ? wantText : "");
    }

    static void copyText(char (&to)[kTextBytes], const char* from) noexcept {
        const size_t length = strnlen(from, kTextBytes - 1);
        std::memcpy(to, from, length);
        to[length] = '\0';
    }

    std::string describe(const char* thread) const {
        if (count == 0) return std::string();
        std::string out = std::string(thread) + ": " + std::to_string(count) + " bad reads, the first " + check + ": " +
                          parameterIndexName(index) + " read " + std::to_string(value) + " \"" + text + "\"";
        if (hasExpected) {
            out += " where its own set shows " + std::to_string(expected);
            if (expectedText[0] != '\0') out += std::string(" \"") + expectedText + "\"";
        }
        return out;
    }
};

}  // namespace tapestrine::test
