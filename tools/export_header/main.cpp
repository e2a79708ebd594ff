// tapestrine-export-header: writes the factory bank of VEK 417 Tapestrine as C header text (the
// macros kPresetsNames and kPresetsParams), the form from which the factory program table is made.
//
//   tapestrine-export-header OUTPUT.h
//
// A developer tool. It creates one effect in this process on an in-memory registry, so that no
// default bank or preset from the user's settings reaches the export and nothing is written to
// them, and lets its editor write the header. Exit codes: 0 written, 1 not written, 2 usage.
#include <cstdio>

#include "effect/vek417.h"
#include "platform/os/clock.h"
#include "platform/os/registry_memory_store.h"
#include "preset/cpreset_system_editor.h"

namespace {

// A host that knows only its version: enough for an effect to be created.
VstIntPtr versionOnlyHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

bool exportHeader(const char* path) {
    AudioEffect* created = createEffectInstance(versionOnlyHost);
    if (!created) return false;
    auto* effect = static_cast<VEK417*>(created);
    // The effect's editor is always one of the preset system's.
    auto* editor = static_cast<tapestrine::CPresetSystemEditor*>(effect->getEditor());
    const bool written = editor && editor->exportFactoryHeader(path);
    AEffect* handle = effect->getAeffect();
    handle->dispatcher(handle, effClose, 0, 0, nullptr, 0.0f);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tapestrine-export-header OUTPUT.h\n", stderr);
        return 2;
    }
    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock;  // program changes pause for the host; there is none
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&clock);
    const bool written = exportHeader(argv[1]);
    tapestrine::os::setClockForTesting(nullptr);
    tapestrine::os::setRegistryForTesting(nullptr);
    if (!written) {
        std::fprintf(stderr, "tapestrine-export-header: cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
