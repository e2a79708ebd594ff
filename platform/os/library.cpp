// Library seam, the owning Library handle and the VST entry lookup.
#include "platform/os/library.h"

#include "platform/os/platform_services.h"
#include "platform/os/test_seam.h"

#include <utility>

namespace tapestrine::os {

namespace {
TestSeam<LibraryLoader> testLoader;
}

// When a test loader is installed, it replaces the platform one for every load, symbol and unload
// call.
LibraryLoader& libraryLoader() {
    if (LibraryLoader* loader = testLoader.get()) return *loader;
    return platform::libraryLoader();
}

void setLibraryLoaderForTesting(LibraryLoader* loader) {
    testLoader.set(loader);
}

Library::Library(Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

Library& Library::operator=(Library&& other) noexcept {
    // Skips self-move, where unload() would free the very handle being kept; otherwise the old
    // library is released before the new one is taken.
    if (this != &other) {
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Library::load(const std::string& path) {
    unload();
    error_.clear();
    handle_ = libraryLoader().load(path, error_);
    // Makes sure error() is never empty after a failed load, even when the loader gave no reason.
    if (!handle_ && error_.empty()) error_ = "cannot load " + path;
    return handle_ != nullptr;
}

void Library::unload() {
    // handle_ is cleared before the loader sees it, so a second call or the destructor does
    // nothing.
    if (handle_) libraryLoader().unload(std::exchange(handle_, nullptr));
}

void* Library::symbol(const char* name) const {
    return (handle_ && name) ? libraryLoader().symbol(handle_, name) : nullptr;
}

void* findVstEntry(const Library& library, const char** foundName) {
    // VSTPluginMain is tried before main; an unloaded library finds neither.
    static const char* const kEntryNames[] = {"VSTPluginMain", "main"};
    for (const char* name : kEntryNames) {
        if (void* entry = library.symbol(name)) {
            if (foundName) *foundName = name;
            return entry;
        }
    }
    return nullptr;
}

std::string moduleFolder() {
    return platform::moduleFolder();
}

}  // namespace tapestrine::os
