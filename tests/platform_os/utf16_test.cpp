// UTF-16/UTF-8 conversion, including text outside the basic plane and malformed input.
#include "platform/os/utf16.h"

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

// Each sample must survive UTF-16 to UTF-8 and back unchanged; the samples cover the empty string,
// plain path text, characters needing several UTF-8 bytes and one needing a UTF-16 surrogate pair.
TEST(Utf16, RoundTripsEveryPlane) {
    const std::u16string samples[] = {u"", u"C:\\Presets\\bank.vkb", u"caf\u00e9 \u20ac", u"\U0001F600x"};
    for (const std::u16string& text : samples) EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    EXPECT_EQ(utf16ToUtf8(u"\u00e9\u20ac\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// An unpaired high or low surrogate becomes one replacement character while the text around it is
// kept, and each malformed UTF-8 case below yields a single U+FFFD.
TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    struct Case {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"\xFF"
         "a",
         u"\uFFFDa"},                     // not a lead byte
        {"\xC3", u"\uFFFD"},              // truncated sequence
        {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
    };
    // The byte count is streamed because the failing input itself may not print readably.
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.expected) << c.utf8.size() << " bytes";
}

}  // namespace
