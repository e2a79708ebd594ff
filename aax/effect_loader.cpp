// The effect library loader.
#include "aax/effect_loader.h"

#include "aax/bridge_identity.h"
#include "aax/effect_library_os.h"
#include "platform/os/message_box.h"

#include <cstdio>
#include <string>

namespace tapestrine::bridge {

namespace {
void tell(const char* text) {
    os::showMessageBoxA(nullptr, text, "");
}

template <typename... Args>
void tellf(const char* format, Args... args) {
    char text[kPathBufferSize + 64];
    std::snprintf(text, sizeof text, format, args...);
    tell(text);
}

using Entry = AEffect* (*)(audioMasterCallback);
}  // namespace

bool isUsableEffect(const AEffect* effect) {
    return effect && effect->magic == kEffectMagic && effect->dispatcher && effect->processReplacing &&
           effect->getParameter && effect->setParameter && effect->numParams >= 0 &&
           effect->numParams <= kMaxEffectParameters && effect->numPrograms >= 0 &&
           effect->numPrograms <= kMaxEffectPrograms;
}

LoadedEffect loadEffectLibrary(audioMasterCallback callback) {
    EffectLibraryOs& os = effectLibraryOs();
    LoadedEffect loaded;

    std::string modulePath;
    int error = 0;
    if (!os.modulePath(modulePath, error)) {
        tellf("Get module failed err=%d", error);
        modulePath.clear();
    }
    // No module path, or a folder too long for the path buffers: the load fails as LoadLibrary would.
    const auto path = effectLibraryPath(modulePath, kEffectLibraryFileName, os.pathStyle());
    error = 0;
    loaded.library = path ? os.load(*path, error) : nullptr;
    if (!loaded.library) {
        tellf("Cant Load %s code=%d", kEffectLibraryFileName, error);
        return loaded;
    }

    void* entry = os.symbol(loaded.library, "main");
    if (!entry) entry = os.symbol(loaded.library, "Main");
    AEffect* effect = entry ? reinterpret_cast<Entry>(entry)(callback) : nullptr;
    if (!isUsableEffect(effect)) {
        // An effect that fails the checks is not called again, not even to close it.
        tell("Plug-in core lib failed to load.");
        return loaded;
    }
    loaded.effect = effect;
    return loaded;
}

void unloadEffectLibrary(void* library) {
    if (library) effectLibraryOs().unload(library);
}

}  // namespace tapestrine::bridge
