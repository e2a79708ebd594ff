// Where the effect library lies: the folder of the bridge's own module plus the library's file
// name, as one absolute path. A pure function, so the Windows form is tested on Linux too.
//
// Callers: the loader, on the thread that constructs a bridge processor. Allocates the result.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tapestrine::bridge {

enum class PathStyle {
    Windows,  // '\\' and '/' separate folders
    Posix,    // '/' separates folders
};

// The size of the narrow path buffers of the loader, terminating NUL included.
inline constexpr size_t kPathBufferSize = 1024;

// The folder of modulePath (up to and including its last separator) followed by libraryName.
// nullopt when modulePath holds no separator, or when the path and its NUL would not fit
// kPathBufferSize.
std::optional<std::string> effectLibraryPath(std::string_view modulePath, std::string_view libraryName,
                                             PathStyle style);

}  // namespace tapestrine::bridge
