// The effect library's path beside the bridge's module.
#include "aax/effect_library_path.h"

namespace tapestrine::bridge {

std::optional<std::string> effectLibraryPath(std::string_view modulePath, std::string_view libraryName,
                                             PathStyle style) {
    // Windows style accepts both separators. Example: "/opt/x/bridge.so" and "lib.so" give
    // "/opt/x/lib.so".
    const size_t slash = modulePath.find_last_of(style == PathStyle::Windows ? "\\/" : "/");
    if (slash == std::string_view::npos) return std::nullopt;
    const size_t folderLength = slash + 1;
    // The +1 counts the terminating NUL, so the longest path accepted is 1023 characters.
    if (folderLength + libraryName.size() + 1 > kPathBufferSize) return std::nullopt;
    std::string path(modulePath.substr(0, folderLength));
    path.append(libraryName);
    return path;
}

}  // namespace tapestrine::bridge
