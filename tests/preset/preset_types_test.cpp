// Program names as the system stores them.
#include <gtest/gtest.h>

#include <cstring>

#include "preset/preset_types.h"

using namespace tapestrine;

namespace {

// setName keeps at most 23 characters plus a NUL. The preset is first filled with 0x5A, so any
// byte setName leaves unwritten shows up.
TEST(PresetName, StoresAtMost23CharactersAndZeroFillsShortNames) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"Short", "Short"},
        {"Exactly 22 characters!", "Exactly 22 characters!"},
        {"Exactly 23 characters!!", "Exactly 23 characters!!"},
        {"Thirty characters of name here", "Thirty characters of na"},
    };
    for (const auto& c : cases) {
        Preset preset;
        std::memset(&preset, 0x5A, sizeof preset);
        preset.setName(c.text);
        EXPECT_STREQ(preset.name, c.stored) << c.text;
        // Names shorter than 23 characters must be followed by zeros through byte 23. For an
        // exactly 23-character name, EXPECT_STREQ already checks its single NUL.
        if (std::strlen(c.text) < 23) {
            for (size_t i = std::strlen(c.text); i < 24; ++i) EXPECT_EQ(preset.name[i], 0) << c.text << " byte " << i;
        }
    }
}

// setValue accepts only indexes 0 through 215. Comparing the whole preset with memcmp shows the
// out-of-range calls changed no byte at all, name included.
TEST(PresetValue, IgnoresIndexesOutsideTheProgram) {
    Preset preset{};
    preset.setValue(215, 0.5f);
    preset.setValue(216, 1.0f);
    preset.setValue(-1, 1.0f);
    EXPECT_EQ(preset.values[215], 0.5f);
    Preset expected{};
    expected.values[215] = 0.5f;
    EXPECT_EQ(std::memcmp(&preset, &expected, sizeof preset), 0);
}

}  // namespace
