// Internal to platform/os: name matching shared by the stores that are not the real registry.
// Windows matches key and value names without regard to ASCII case; these helpers fold names the
// same way and split key paths at backslashes (empty parts, as in "A\\\\B" or a trailing "\\", are
// skipped like the registry does).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapestrine::os::detail {

inline char16_t foldAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

inline std::u16string foldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = foldAscii(c);
    return folded;
}

inline std::vector<std::u16string_view> splitKeyPath(std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Folded path with single backslashes, used as a map key.
inline std::u16string normaliseKeyPath(std::u16string_view path) {
    std::u16string out;
    for (std::u16string_view part : splitKeyPath(path)) {
        if (!out.empty()) out += u'\\';
        out += foldName(part);
    }
    return out;
}

}  // namespace tapestrine::os::detail
