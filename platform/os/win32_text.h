// Internal to platform/os on Windows: NUL-terminated wide strings for the W APIs. wchar_t is 16 bits
// there, so UTF-16 units copy across unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tapestrine::os::detail {

inline std::wstring toWide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace tapestrine::os::detail
