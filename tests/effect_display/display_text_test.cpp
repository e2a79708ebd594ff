// DisplayText: the C runtime's "%d" and "%.1f" without its locale, bounded by the display text's
// size. The rounding cases are values whose exact binary form lies on or next to a tie.
#include <climits>
#include <cmath>
#include <limits>

#include "effect/display_text.h"
#include "tests/effect_display/display_fixture.h"

namespace tapestrine::effect::test {
namespace {

TEST(DisplayText, OneDecimalRoundsAsTheCRuntimeDoes) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},
        {12.5f, "12.5"},
        // Exact ties go to the even digit; floats just off a tie go to their own side of it
        // (0.15f is 0.15000000596..., 0.35f is 0.34999999403..., 99.95f is 99.94999694...).
        {0.25f, "0.2"},
        {0.75f, "0.8"},
        {-0.25f, "-0.2"},
        {0.15f, "0.2"},
        {0.35f, "0.3"},
        {99.95f, "99.9"},
        {99.96f, "100.0"},
        {-0.04f, "-0.0"},
        {-0.0f, "-0.0"},
        {-100.0f, "-100.0"},
        {200.0f, "200.0"},
        {12345678.0f, "12345678.0"},   // ten characters: exactly fills the text
        {123456789.0f, "**********"},  // would not fit: no cut number
        {std::numeric_limits<float>::infinity(), "**********"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(c.text, guardedText([&](char* t) { DisplayText(t).putOneDecimal(c.value); }));
    }
}

TEST(DisplayText, PiecesStopAtTheTextsSize) {
    // INT_MIN has eleven characters, one more than a text holds.
    EXPECT_EQ("**********", guardedText([](char* t) { DisplayText(t).putInt(INT_MIN); }));
    EXPECT_EQ("2147483647", guardedText([](char* t) { DisplayText(t).putInt(INT_MAX); }));
    EXPECT_EQ("Denom 96", guardedText([](char* t) { DisplayText(t).put("Denom ").putInt(96); }));
    EXPECT_EQ("100<>0", guardedText([](char* t) { DisplayText(t).putInt(100).put("<>").putInt(0); }));
    // A name that would overflow is cut; a number after a full text becomes '*' in the room left.
    EXPECT_EQ("Tapestrine", guardedText([](char* t) { DisplayText(t).put("Tapestrine and more"); }));
    EXPECT_EQ("Num 123***", guardedText([](char* t) { DisplayText(t).put("Num 123").putInt(4567); }));
    EXPECT_EQ("", guardedText([](char* t) { DisplayText{t}; }));
}

}  // namespace
}  // namespace tapestrine::effect::test
