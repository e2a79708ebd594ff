// Loading a plug-in library at run time and finding its entry point.
//
// Linux: dlopen(path, RTLD_NOW | RTLD_LOCAL), so missing symbols fail at load time and the library's
// symbols stay out of the host's namespace. Windows: LoadLibraryA. The path is used as given; callers
// build it from moduleFolder() so the search path is never consulted.
// Callers: GUI/host thread (bridge instance creation and destruction). May allocate.
#pragma once

#include <string>
#include <string_view>

namespace tapestrine::os {

using LibraryHandle = void*;

// Test seam: the process-wide loader, replaceable by a fake.
class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // nullptr on failure, with a readable reason in error.
    virtual LibraryHandle load(const std::string& path, std::string& error) = 0;
    virtual void* symbol(LibraryHandle library, const char* name) = 0;
    virtual void unload(LibraryHandle library) = 0;
};

LibraryLoader& libraryLoader();
// nullptr restores the platform loader. The caller keeps ownership.
void setLibraryLoaderForTesting(LibraryLoader* loader);

// An owned, loaded library; unloads on destruction. Move-only.
class Library {
public:
    Library() = default;
    ~Library() { unload(); }
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Unloads any library held, then loads path. False on failure; error() then says why.
    bool load(const std::string& path);
    void unload();
    bool isLoaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // Address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;

private:
    LibraryHandle handle_ = nullptr;
    std::string error_;
};

// The VST 2.4 entry point of a loaded library: "VSTPluginMain", else "main". nullptr when neither is
// exported. foundName (optional) receives the name that was found.
void* findVstEntry(const Library& library, const char** foundName = nullptr);

// Folder of the module (executable or shared library) that contains this code, with a trailing
// separator ('/' on Linux, '\\' on Windows); empty when it cannot be found.
std::string moduleFolder();

}  // namespace tapestrine::os
