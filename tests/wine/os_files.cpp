// Files by UTF-8 path and the steps of a safe save on Windows: a name outside the code page opens,
// a temporary file beside the target replaces it, and a read-only target is not replaced.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/os/file_io.h"
#include "wine_check.h"

using namespace tapestrine::os;

namespace {

std::string contents(const std::string& path) {
    std::string text;
    if (std::FILE* file = openFileUtf8(path, "rb")) {
        char buffer[64];
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        text.assign(buffer, got);
        std::fclose(file);
    }
    return text;
}

bool writeBeside(const std::string& folder, const std::string& target, const char* text) {
    std::string temporary;
    std::FILE* file = createTemporaryFile(folder, "bank", temporary);
    if (!file) return false;
    std::fputs(text, file);
    const bool flushed = flushToDisk(file);
    std::fclose(file);
    if (flushed && replaceFile(temporary, target)) return true;
    removeFile(temporary);
    return false;
}

}  // namespace

int main() {
    wchar_t base[MAX_PATH] = {};
    WINE_CHECK(GetTempPathW(MAX_PATH, base) > 0);
    const std::wstring folderWide = std::wstring(base) + L"tapestrine-files-" + std::to_wstring(GetCurrentProcessId());
    WINE_CHECK(CreateDirectoryW(folderWide.c_str(), nullptr));
    std::string folder;
    for (wchar_t c : folderWide) folder += char(c);  // the temporary folder's name is ASCII
    folder += "\\";

    // "Bänk ☃.vkb" in UTF-8: outside any single-byte code page.
    const std::string target = folder + "B\xC3\xA4nk \xE2\x98\x83.vkb";
    WINE_CHECK(writeBeside(folder, target, "first"));
    WINE_CHECK(contents(target) == "first");
    WINE_CHECK(writeBeside(folder, target, "second"));
    WINE_CHECK(contents(target) == "second");

    // A read-only target stays as it is.
    const std::wstring targetWide = L"" + folderWide + L"\\B\u00e4nk \u2603.vkb";
    WINE_CHECK(SetFileAttributesW(targetWide.c_str(), FILE_ATTRIBUTE_READONLY));
    WINE_CHECK(!writeBeside(folder, target, "third"));
    WINE_CHECK(contents(target) == "second");
    SetFileAttributesW(targetWide.c_str(), FILE_ATTRIBUTE_NORMAL);

    WINE_CHECK(removeFile(target));
    WINE_CHECK(openFileUtf8(target, "rb") == nullptr);
    WINE_CHECK(RemoveDirectoryW(folderWide.c_str()));  // no temporary file was left behind
    return winecheck::finish("os_files");
}
