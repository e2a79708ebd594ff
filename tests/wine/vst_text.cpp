// The parameter text helpers under the Windows C runtime: the same texts as on Linux.
#include "platform/vst/vst_strings.h"
#include "wine_check.h"

#include <cstring>
#include <limits>

namespace {

// Compares with strcmp and, on a mismatch, prints both texts, so the log shows what differed next
// to the FAIL line that WINE_CHECK adds.
bool same(const char* got, const char* expected) {
    if (std::strcmp(got, expected) == 0) return true;
    std::printf("  got \"%s\", expected \"%s\"\n", got, expected);
    return false;
}

}  // namespace

int main() {
    char text[32];
    struct FloatCase {
        float value;
        int maxLen;
        const char* expected;
    };
    // Each case gives the value, the length passed as the third argument and the exact text
    // expected. 1e9 at eight characters expects a row of stars, and NaN expects its own word
    // rather than digits.
    const FloatCase floats[] = {
        {0.0f, 8, "0.000000"},     {-1.5f, 8, "-1.50000"},
        {12345.0f, 8, "12345.00"}, {12345678.0f, 8, "12345678"},
        {1e9f, 8, "********"},     {std::numeric_limits<float>::quiet_NaN(), 8, "NaN"},
        {0.1f, 4, "0.10"},
    };
    for (const FloatCase& c : floats) {
        vst::float2string(c.value, text, c.maxLen);
        WINE_CHECK(same(text, c.expected));
    }
    // dB2string is given a gain. 1 expects 0 dB, 10 expects 20 dB, 0.5 expects about -6 dB, and 0
    // expects "-oo" instead of a number.
    const FloatCase decibels[] = {
        {1.0f, 8, "0.000000"}, {0.0f, 8, "-oo"}, {0.5f, 8, "-6.02059"}, {10.0f, 8, "20.00000"}};
    for (const FloatCase& c : decibels) {
        vst::dB2string(c.value, text, c.maxLen);
        WINE_CHECK(same(text, c.expected));
    }
    vst::int2string(42, text, 8);
    WINE_CHECK(same(text, "42"));
    // Writing -2147483647 - 1 gives INT_MIN without a literal that overflows int. Eleven
    // characters is exactly the length of its text.
    vst::int2string(-2147483647 - 1, text, 11);
    WINE_CHECK(same(text, "-2147483648"));
    // A limit shorter than the six digits expects stars filling the limit instead of a cut-off
    // number.
    vst::int2string(123456, text, 3);
    WINE_CHECK(same(text, "***"));
    // The unit texts take their logarithm from the Windows C runtime.
    vst::gainToDbString(0.25f, text, 1);
    WINE_CHECK(same(text, "-12.0"));
    vst::gainToDbString(0.04f, text, 1);
    WINE_CHECK(same(text, "-27.9"));
    vst::gainToDbUnitString(4.0f, text, 0);
    WINE_CHECK(same(text, "12dB"));
    vst::delayToString(0.5f, 384000, 48000.0f, text, 0);
    WINE_CHECK(same(text, "4000"));
    vst::samplesToMsString(551.25f, 44100.0f, text, 1);
    WINE_CHECK(same(text, "12.5 ms"));
    return winecheck::finish("vst_text");
}
