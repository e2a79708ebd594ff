// Library loading on Linux through the dynamic linker.
#include "platform/os/platform_services.h"

#include <dlfcn.h>
#include <climits>
#include <cstdlib>

namespace tapestrine::os::platform {

namespace {
class DlLoader final : public LibraryLoader {
public:
    LibraryHandle load(const std::string& path, std::string& error) override {
        // RTLD_NOW: an unresolved symbol fails here, not in the middle of processing.
        // RTLD_LOCAL: the plug-in's symbols must not satisfy other libraries' lookups.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            error = reason ? reason : "dlopen failed";
        }
        return handle;
    }
    void* symbol(LibraryHandle library, const char* name) override { return dlsym(library, name); }
    void unload(LibraryHandle library) override { dlclose(library); }
};
}  // namespace

LibraryLoader& libraryLoader() {
    static DlLoader loader;
    return loader;
}

std::string moduleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || !info.dli_fname || !info.dli_fname[0]) return {};
    std::string path = info.dli_fname;
    if (char* resolved = realpath(info.dli_fname, nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace tapestrine::os::platform
