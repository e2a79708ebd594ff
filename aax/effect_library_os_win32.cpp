// The loader's OS services on Windows.
#include "aax/effect_library_os.h"

#include <windows.h>

namespace tapestrine::bridge {

namespace {
class Win32LibraryOs final : public EffectLibraryOs {
public:
    bool modulePath(std::string& path, int& errorCode) override {
        HMODULE self = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCSTR>(&platformEffectLibraryOs), &self)) {
            errorCode = int(GetLastError());
            return false;
        }
        char buffer[kPathBufferSize] = {};
        const DWORD length = GetModuleFileNameA(self, buffer, DWORD(sizeof buffer));
        // A full buffer means the name was cut: a cut path would name some other folder.
        if (length == 0 || length >= sizeof buffer) {
            errorCode = length == 0 ? int(GetLastError()) : int(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        path.assign(buffer, length);
        return true;
    }
    void* load(const std::string& path, int& errorCode) override {
        // An absolute path: the search order and the process-wide DLL folder play no part.
        HMODULE library = LoadLibraryA(path.c_str());
        if (!library) errorCode = int(GetLastError());
        return library;
    }
    void* symbol(void* library, const char* name) override {
        return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
    }
    void unload(void* library) override {
        if (library) FreeLibrary(static_cast<HMODULE>(library));
    }
    PathStyle pathStyle() const override { return PathStyle::Windows; }
};
}  // namespace

EffectLibraryOs& platformEffectLibraryOs() {
    static Win32LibraryOs os;
    return os;
}

}  // namespace tapestrine::bridge
