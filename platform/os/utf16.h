// Conversions between UTF-16 (registry strings, wide Windows APIs) and UTF-8 (file names and other
// narrow text on Linux). Malformed input (unpaired surrogates, bad UTF-8 bytes) becomes U+FFFD.
// Any thread but the audio thread; allocates.
#pragma once

#include <string>
#include <string_view>

namespace tapestrine::os {

std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace tapestrine::os
