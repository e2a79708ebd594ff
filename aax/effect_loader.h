// Finding, loading and starting the effect library beside the bridge's module.
//
// Reports failures to the user with message boxes (empty caption, OK button; on Linux one line on
// standard error) through platform/os's message box, whose test seam catches them.
// Callers: the bridge processor's constructor and destructor, on the host's thread. Allocates.
#pragma once

#include "platform/vst/aeffect.h"

namespace tapestrine::bridge {

// The largest parameter and program counts the bridge accepts from an effect.
inline constexpr VstInt32 kMaxEffectParameters = 4096;
inline constexpr VstInt32 kMaxEffectPrograms = 4096;

struct LoadedEffect {
    void* library = nullptr;    // loaded library, or null; kept even when no effect came of it
    AEffect* effect = nullptr;  // a checked, usable effect, or null
};

// Loads kEffectLibraryFileName from the bridge module's folder by its absolute path and calls its
// entry, "main" or else "Main", with callback. Messages: "Get module failed err=%d",
// "Cant Load %s code=%d", "Plug-in core lib failed to load." (no entry, a null effect, or an
// effect that fails isUsableEffect).
LoadedEffect loadEffectLibrary(audioMasterCallback callback);

// What the bridge relies on before it calls an effect: the magic, a dispatcher, replacing
// processing, both parameter functions, and counts within the limits above.
bool isUsableEffect(const AEffect* effect);

void unloadEffectLibrary(void* library);

}  // namespace tapestrine::bridge
