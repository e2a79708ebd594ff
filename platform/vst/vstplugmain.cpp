// The library's entry point: the host calls VSTPluginMain (or its older name main) once per
// plug-in instance, on its host thread, with its callback.
//
// Asks the host for its interface version (0 means no usable host), then lets the product create
// its effect through createEffectInstance. Returns the effect's AEffect, or null; no exception
// leaves this function. Allocation happens only inside the product's constructor.
#include "platform/vst/audioeffect.h"

// Supplied by the product: creates one effect object, or returns null.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

#if defined(_WIN32)
#define TAPESTRINE_VST_EXPORT __declspec(dllexport)
#else
#define TAPESTRINE_VST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TAPESTRINE_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    try {
        if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// Older hosts look for "main". C++ cannot declare a main that returns a pointer, so the ELF build
// gives the same code a second global name; the Windows builds do it in vstplugmain.def.
#if !defined(_WIN32)
__asm__(".globl main\n\t.type main, @function\n\t.set main, VSTPluginMain");
#endif
