// Files on Windows: UTF-8 paths become UTF-16 for the wide API. See file_io.h.
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "platform/os/file_io.h"
#include "platform/os/utf16.h"
#include "platform/os/win32_text.h"

namespace tapestrine::os {

namespace {

std::wstring wide(const std::string& text) {
    return detail::toWide(utf8ToUtf16(text));
}

}  // namespace

std::FILE* openFileUtf8(const std::string& path, const char* mode) {
    return ::_wfopen(wide(path).c_str(), wide(mode).c_str());
}

std::FILE* createTemporaryFile(const std::string& folder, const std::string& prefix, std::string& path) {
    const std::wstring where = wide(folder.empty() ? std::string(".") : folder);
    wchar_t name[MAX_PATH + 1] = {};
    // Creates the file under a name no other file in the folder has.
    if (::GetTempFileNameW(where.c_str(), wide(prefix).c_str(), 0, name) == 0) return nullptr;
    std::FILE* file = ::_wfopen(name, L"wb");
    if (!file) {
        ::DeleteFileW(name);
        return nullptr;
    }
    path = utf16ToUtf8(std::u16string(name, name + std::wcslen(name)));
    return file;
}

bool flushToDisk(std::FILE* file) {
    return file && std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

bool replaceFile(const std::string& source, const std::string& target) {
    const std::wstring to = wide(target);
    // A file that may not be written is not replaced either.
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    return ::MoveFileExW(wide(source).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const std::string& path) {
    return ::DeleteFileW(wide(path).c_str()) != 0;
}

}  // namespace tapestrine::os
