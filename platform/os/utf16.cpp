// UTF-16 <-> UTF-8 conversion.
#include "platform/os/utf16.h"

namespace tapestrine::os {

namespace {
// U+FFFD stands in for each unpaired surrogate and each malformed UTF-8 sequence, in both
// conversion directions.
constexpr char32_t kReplacement = 0xFFFD;

// Picks the byte count from the code point's range, and each continuation byte carries six bits;
// e.g. U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Both callers pass only values up to
// 0x10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Code points above U+FFFF become a surrogate pair from the 20 bits left after subtracting
// 0x10000; e.g. U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}
}  // namespace

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins the next unit only when that unit is a low surrogate, and then
        // both are consumed.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = uint8_t(text[i]);
        size_t extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            // The minimum per length rejects overlong forms; e.g. 0xC0 0x80 decodes to 0, below
            // 0x80, and becomes U+FFFD.
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte (0x80-0xBF) or a byte 0xF8-0xFF in lead position yields
            // one U+FFFD and advances one byte.
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= extra && i + j < text.size() && (uint8_t(text[i + j]) & 0xC0) == 0x80; ++j)
            c = (c << 6) | (uint8_t(text[i + j]) & 0x3F);
        // Truncated, overlong, above 0x10FFFF (leads 0xF5-0xF7) or surrogate values fail; i
        // advances only past the bytes read, so a byte that cut a sequence short starts the next
        // one: 0xE2 0x82 0x41 gives U+FFFD then 'A'.
        if (j <= extra || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += char16_t(kReplacement);
            i += j;
            continue;
        }
        appendUtf16(out, c);
        i += j;
    }
    return out;
}

}  // namespace tapestrine::os
