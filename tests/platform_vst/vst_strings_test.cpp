// The display text helpers: exact texts for ordinary, negative, huge, tiny and NaN values,
// truncation (never rounding), and that nothing is written past maxLen + 1 bytes.
#include "platform/vst/vst_strings.h"
#include "platform/vst/audioeffect.h"
#include "tests/support/guarded_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using tapestrine::test::writeGuarded;

// Runs one helper, which may write maxLen characters and a NUL, on a guarded buffer.
template <typename Value>
std::string format(void (*helper)(Value, char*, VstInt32), Value value, VstInt32 maxLen) {
    return writeGuarded(static_cast<std::size_t>(maxLen) + 1, [&](char* t) { helper(value, t, maxLen); });
}

struct FloatCase {
    float value;
    VstInt32 maxLen;
    const char* text;
};

TEST(Float2String, TextsOfAtMostEightCharactersWithTruncatedFraction) {
    const FloatCase cases[] = {
        {0.0f, 8, "0.000000"},
        {-0.0f, 8, "0.000000"},
        {1.5f, 8, "1.500000"},
        {-1.5f, 8, "-1.50000"},
        {100.0f, 8, "100.0000"},
        // Truncated, not rounded: 0.7f is 0.69999998..., 12345.678f is 12345.677734...
        {0.7f, 8, "0.699999"},
        {0.9999999f, 8, "0.999999"},
        {12345.678f, 8, "12345.67"},
        {-2.71828f, 8, "-2.71828"},
        // Seven digits leave room for the point only; eight fill the width without it.
        {1234567.0f, 8, "1234567."},
        {12345678.0f, 8, "12345678"},
        {-1234567.0f, 8, "-1234567"},
        // Tiny values: all fraction digits truncate to zero, the sign stays.
        {1e-7f, 8, "0.000000"},
        {-1e-7f, 8, "-0.00000"},
        {1e-45f, 8, "0.000000"},
        // Too large for the width, and the non-numbers.
        {-12345678.0f, 8, "********"},
        {1e8f, 8, "********"},
        {3.4e38f, 8, "********"},
        {kInf, 8, "********"},
        {-kInf, 8, "********"},
        {kNaN, 8, "NaN"},
        // A smaller buffer narrows the width instead of cutting digits off the integer part.
        {12.345f, 4, "12.3"},
        {3.999f, 2, "3."},
        {3.999f, 1, "3"},
        {123.0f, 2, "**"},
        {kNaN, 2, "Na"},
        {5.0f, 0, ""},
        // A larger buffer does not widen the text.
        {1.25f, 20, "1.250000"},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " maxLen " + std::to_string(c.maxLen));
        EXPECT_EQ(c.text, format(vst::float2string, c.value, c.maxLen));
    }
}

TEST(DB2String, MinusInfinityAtOrBelowZeroElseTwentyLog10) {
    const FloatCase cases[] = {
        {1.0f, 8, "0.000000"}, {10.0f, 8, "20.00000"},  {0.1f, 8, "-20.0000"}, {2.0f, 8, "6.020599"},
        {0.5f, 8, "-6.02059"}, {1e-40f, 8, "-800.000"},  // a denormal is still above zero
        {0.0f, 8, "-oo"},      {-0.0f, 8, "-oo"},       {-1.0f, 8, "-oo"},     {kNaN, 8, "-oo"},
        {-kInf, 8, "-oo"},     {kInf, 8, "********"},   {0.0f, 2, "-o"},       {0.5f, 3, "-6."},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " maxLen " + std::to_string(c.maxLen));
        EXPECT_EQ(c.text, format(vst::dB2string, c.value, c.maxLen));
    }
}

TEST(Int2String, DecimalTextOrStarsWhenItDoesNotFit) {
    const struct {
        VstInt32 value;
        VstInt32 maxLen;
        const char* text;
    } cases[] = {
        {0, 8, "0"},
        {42, 8, "42"},
        {-42, 8, "-42"},
        {12345678, 8, "12345678"},
        {-1234567, 8, "-1234567"},
        {123456789, 8, "********"},
        {-12345678, 8, "********"},
        {INT32_MAX, 10, "2147483647"},
        {INT32_MIN, 11, "-2147483648"},
        {INT32_MIN, 8, "********"},
        {100, 2, "**"},
        {7, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " maxLen " + std::to_string(c.maxLen));
        EXPECT_EQ(c.text, format(vst::int2string, c.value, c.maxLen));
    }
}

TEST(TextHelpers, NullTextOrNegativeLengthWritesNothing) {
    char buffer[4] = "abc";
    vst::float2string(1.0f, buffer, -1);
    vst::dB2string(1.0f, buffer, -1);
    vst::int2string(1, buffer, -1);
    EXPECT_STREQ("abc", buffer);
    vst::float2string(1.0f, nullptr, 8);
    vst::dB2string(1.0f, nullptr, 8);
    vst::int2string(1, nullptr, 8);
}

// Runs one unit helper on a guarded buffer of kUnitTextBytes.
template <typename Write>
std::string unitText(Write write) {
    return writeGuarded(vst::kUnitTextBytes, write);
}

struct UnitCase {
    float value;
    int16_t decimals;
    const char* text;
};

TEST(GainToDbString, DecibelsCutToTheirDecimalsWithAFixedTextForSilence) {
    const UnitCase cases[] = {
        {4.0f, 1, "12.0"},      {4.0f, 0, "12"},           {4.0f, -3, "12"},      {4.0f, 2, "12.04"},
        {1.0f, 1, "0.0"},       {0.25f, 1, "-12.0"},       {0.25f, 3, "-12.041"}, {0.25f, 40, "-12.0412"},
        {0.04f, 1, "-27.9"},  // cut, not rounded: -27.958...
        {0.0001f, 1, "-100.0"}, {0.0001f, 0, "-100.0"},    {0.0f, 3, "-100.0"},   {-1.0f, 1, "-100.0"},
        {kNaN, 1, "-100.0"},    {0.00010001f, 1, "-79.9"}, {kInf, 1, "********"},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " decimals " + std::to_string(c.decimals));
        EXPECT_EQ(c.text, unitText([&](char* t) { vst::gainToDbString(c.value, t, c.decimals); }));
    }
}

TEST(GainToDbUnitString, TheSameNumberFollowedByDecibels) {
    const UnitCase cases[] = {
        {4.0f, 1, "12.0dB"},    {4.0f, 0, "12dB"},   {0.25f, 8, "-12.0412dB"},
        {0.0001f, 1, "-100dB"}, {kNaN, 2, "-100dB"}, {kInf, 1, "********dB"},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " decimals " + std::to_string(c.decimals));
        EXPECT_EQ(c.text, unitText([&](char* t) { vst::gainToDbUnitString(c.value, t, c.decimals); }));
    }
}

TEST(DelayToString, MillisecondsOfAFractionOfTheDelayLineRoundedAtZeroDecimals) {
    const struct {
        float fraction;
        int32_t bufferLength;
        float rate;
        int16_t decimals;
        const char* text;
    } cases[] = {
        // Half of an eight-second line is 4000 ms at any rate.
        {0.5f, 352800, 44100.0f, 0, "4000"},
        {0.5f, 384000, 48000.0f, 0, "4000"},
        {0.5f, 1536000, 192000.0f, 0, "4000"},
        {1.0f, 352800, 44100.0f, 0, "8000"},
        {0.0f, 352800, 44100.0f, 0, "0"},
        // 0.0001 of the line is 0.8 ms: half a millisecond is added before the cut, and the
        // float nearest 1.3 lies below it.
        {0.0001f, 352800, 44100.0f, 0, "1"},
        {0.0001f, 352800, 44100.0f, 2, "1.29"},
        {0.00005f, 352800, 44100.0f, 0, "0"},
        // A line without a rate has no milliseconds to show.
        {0.5f, 352800, 0.0f, 0, "********"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fraction) + " of " + std::to_string(c.bufferLength));
        EXPECT_EQ(c.text,
                  unitText([&](char* t) { vst::delayToString(c.fraction, c.bufferLength, c.rate, t, c.decimals); }));
    }
}

TEST(SamplesToMsString, MillisecondsWithTheirUnitThatAlwaysStaysWhole) {
    const struct {
        float samples;
        float rate;
        int16_t decimals;
        const char* text;
    } cases[] = {
        {551.25f, 44100.0f, 1, "12.5 ms"},
        {551.25f, 44100.0f, 0, "12 ms"},  // truncated, no rounding term
        {600.0f, 48000.0f, 1, "12.5 ms"},
        {0.0f, 44100.0f, 2, "0.00 ms"},
        // 8000.000 and " ms" would be eleven characters: a fraction digit gives way.
        {352800.0f, 44100.0f, 3, "8000.00 ms"},
        // 1234567 ms leaves room for no fraction digit, and the bare point goes with them.
        {1234567.0f, 1000.0f, 2, "1234567 ms"},
        // An integer part too long for the room is not cut into another number.
        {1e11f, 1000.0f, 0, "******* ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " at " + std::to_string(c.rate));
        EXPECT_EQ(c.text, unitText([&](char* t) { vst::samplesToMsString(c.samples, c.rate, t, c.decimals); }));
    }
}

TEST(UnitTexts, NullTextWritesNothing) {
    vst::gainToDbString(1.0f, nullptr, 1);
    vst::gainToDbUnitString(1.0f, nullptr, 1);
    vst::delayToString(0.5f, 352800, 44100.0f, nullptr, 0);
    vst::samplesToMsString(1.0f, 44100.0f, nullptr, 0);
}

// The effect calls the helpers as members of AudioEffect; they must give the same texts.
TEST(TextHelpers, AudioEffectMembersGiveTheSameTexts) {
    EXPECT_EQ("-1.50000", format(AudioEffect::float2string, -1.5f, 8));
    EXPECT_EQ("-oo", format(AudioEffect::dB2string, 0.0f, 8));
    EXPECT_EQ("-42", format(AudioEffect::int2string, -42, 8));
}

}  // namespace
