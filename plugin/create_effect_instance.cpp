// createEffectInstance: the product's factory behind the entry glue. It brings the effect and its
// editor together, so neither room depends on the other's library.
//
// Called once per instance by VSTPluginMain on the host thread that creates it. Allocates the
// effect (and, through it, the editor); nothing leaves towards the host but an effect or null.
// It also hands the widget toolkit the plug-in's own images, which the editor's bitmaps are
// loaded from (the editor object loads its background as it is created).
#include <new>

#include "editor/vek417_editor.h"
#include "effect/processor_check.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"
#include "platform/os/debug_trace.h"
#include "resources/embedded_images.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    // The 32-bit build refuses a processor it cannot run on before it asks the host anything.
    if (tapestrine::kBuildChecksProcessor && !tapestrine::admitProcessor()) return nullptr;
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    setBitmapResourceProvider(tapestrine::resources::serveEmbeddedImage);
    VEK417* effect = nullptr;
    try {
        effect = new VEK417(audioMaster, makeVEK417Editor);
    } catch (...) {
        // Nothing may leave towards the host; a failed construction simply creates no effect.
        return nullptr;
    }
    tapestrine::os::debugTrace("VEK 417 Tapestrine::start effect");
    return effect;
}
