// UTF-8 / UTF-16 conversions and the backend's own module handle.
#include "platform/gui/win32/win32_api.h"

namespace tapestrine::gui::win32 {

// Both calls pass -1 as the length, so the measured count includes the terminating null. The
// buffer is sized to hold it, then resized to drop it: "ab" measures 3, converts, and ends as 2
// characters. MB_ERR_INVALID_CHARS makes malformed UTF-8 fail either call, which yields an empty
// string.
std::wstring wideOf(const char* utf8) {
    if (!utf8 || !*utf8) return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length) <= 0) return {};
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// This uses the same two-pass measure, convert and trim as wideOf, but passes no error flag, so it
// does not reject malformed input the way wideOf does.
std::string utf8Of(const wchar_t* wide) {
    if (!wide || !*wide) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string out(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), length, nullptr, nullptr) <= 0) return {};
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

HINSTANCE thisModule() {
    HMODULE module = nullptr;
    // Looking up the module by the address of this function finds whichever DLL or program holds
    // this code. The unchanged reference count means no FreeLibrary is owed. On failure the handle
    // stays null.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

}  // namespace tapestrine::gui::win32
