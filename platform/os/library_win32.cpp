// Library loading on Windows.
#include "platform/os/platform_services.h"

#include <windows.h>

namespace tapestrine::os::platform {

namespace {
class Win32Loader final : public LibraryLoader {
public:
    LibraryHandle load(const std::string& path, std::string& error) override {
        HMODULE module = LoadLibraryA(path.c_str());
        // The reason carries GetLastError's numeric code and the path as given.
        if (!module) error = "LoadLibrary failed with error " + std::to_string(GetLastError()) + ": " + path;
        return module;
    }
    void* symbol(LibraryHandle library, const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
    }
    void unload(LibraryHandle library) override { FreeLibrary(static_cast<HMODULE>(library)); }
};
}  // namespace

LibraryLoader& libraryLoader() {
    static Win32Loader loader;
    return loader;
}

std::string moduleFolder() {
    HMODULE self = nullptr;
    // Looks up the module that contains this function's code, which may be a DLL rather than the
    // executable, leaving its reference count unchanged so no FreeLibrary is owed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&moduleFolder), &self))
        return {};
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    // A length of MAX_PATH or more means the name was cut off, so empty is returned instead of a
    // wrong folder.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string full(path, length);
    // Both separators count, and the result keeps the separator: C:\fx\a.dll gives C:\fx\.
    const size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

}  // namespace tapestrine::os::platform
