// The loader's OS services on Linux, through the dynamic linker.
#include "aax/effect_library_os.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

namespace tapestrine::bridge {

namespace {
class PosixLibraryOs final : public EffectLibraryOs {
public:
    bool modulePath(std::string& path, int& errorCode) override {
        Dl_info info{};
        // Any function of the bridge's own code names the module that holds it.
        if (dladdr(reinterpret_cast<void*>(&platformEffectLibraryOs), &info) == 0 || !info.dli_fname ||
            !info.dli_fname[0]) {
            errorCode = ENOENT;
            return false;
        }
        path = info.dli_fname;
        return true;
    }
    void* load(const std::string& path, int& errorCode) override {
        // RTLD_NOW: a missing symbol fails here, not while processing. RTLD_LOCAL: the effect's
        // symbols stay out of the host's namespace.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // dlopen sets no error number of its own: a missing file says ENOENT, anything else
        // (not a library, a missing dependency) ENOEXEC.
        if (!library) errorCode = ::access(path.c_str(), F_OK) != 0 ? errno : ENOEXEC;
        return library;
    }
    void* symbol(void* library, const char* name) override { return library ? dlsym(library, name) : nullptr; }
    void unload(void* library) override {
        if (library) dlclose(library);
    }
    PathStyle pathStyle() const override { return PathStyle::Posix; }
};
}  // namespace

EffectLibraryOs& platformEffectLibraryOs() {
    static PosixLibraryOs os;
    return os;
}

}  // namespace tapestrine::bridge
