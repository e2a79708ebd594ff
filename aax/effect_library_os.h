// The operating-system services the effect loader needs: the bridge module's own path, loading a
// library by absolute path, finding an exported function, unloading.
//
// Windows: GetModuleHandleExA / GetModuleFileNameA, LoadLibraryA, GetProcAddress, FreeLibrary.
// POSIX: dladdr, dlopen (RTLD_NOW | RTLD_LOCAL), dlsym, dlclose. The process-wide library search
// folders are never changed. Error codes are GetLastError() on Windows and errno on POSIX.
// Callers: the thread that constructs or destroys a bridge processor. May allocate.
#pragma once

#include "aax/effect_library_path.h"

#include <string>

namespace tapestrine::bridge {

class EffectLibraryOs {
public:
    virtual ~EffectLibraryOs() = default;
    // Full path of the module holding the bridge's code; false with an error code.
    virtual bool modulePath(std::string& path, int& errorCode) = 0;
    // A library handle, or null with an error code.
    virtual void* load(const std::string& path, int& errorCode) = 0;
    virtual void* symbol(void* library, const char* name) = 0;
    virtual void unload(void* library) = 0;
    virtual PathStyle pathStyle() const = 0;
};

// The platform's services, or the stand-in a test installed.
EffectLibraryOs& effectLibraryOs();
// nullptr restores the platform. The caller keeps ownership.
void setEffectLibraryOsForTesting(EffectLibraryOs* os);
// The platform's own services, for stand-ins that change only part of them.
EffectLibraryOs& platformEffectLibraryOs();

}  // namespace tapestrine::bridge
