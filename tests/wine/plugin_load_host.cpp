// A minimal host for the Windows plug-in DLL: loads "VEK 417 Tapestrine.dll" from its own folder,
// creates the effect through both exported entry names, checks what the effect tells a host about
// itself, and opens and closes it.
#include "platform/os/library.h"
#include "platform/vst/aeffect.h"
#include "wine_check.h"

#include <initializer_list>

using namespace tapestrine::os;

namespace {

using PluginEntry = AEffect* (*)(audioMasterCallback);

constexpr VstInt32 fourCharCode(char a, char b, char c, char d) {
    return VstInt32((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
                    uint32_t(uint8_t(d)));
}

VstIntPtr hostVersion = 2400;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? hostVersion : 0;
}

void createCheckAndClose(PluginEntry entry) {
    AEffect* effect = entry(hostCallback);
    WINE_CHECK(effect != nullptr);
    if (!effect) return;
    WINE_CHECK(effect->magic == kEffectMagic);
    WINE_CHECK(effect->numParams == 216);
    WINE_CHECK(effect->numInputs == 2);
    WINE_CHECK(effect->numOutputs == 2);
    WINE_CHECK(effect->uniqueID == fourCharCode('V', '4', '1', '7'));
    WINE_CHECK(effect->dispatcher != nullptr);
    if (!effect->dispatcher) return;
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace

int main() {
    Library plugin;
    const bool loaded = plugin.load(moduleFolder() + "VEK 417 Tapestrine.dll");
    WINE_CHECK(loaded);
    if (!loaded) {
        std::printf("  %s\n", plugin.error().c_str());
        return winecheck::finish("plugin_load_host");
    }
    void* vstPluginMain = plugin.symbol("VSTPluginMain");
    void* oldMain = plugin.symbol("main");
    WINE_CHECK(vstPluginMain != nullptr);
    WINE_CHECK(oldMain == vstPluginMain);  // one entry exported under both names
    for (void* symbol : {vstPluginMain, oldMain}) {
        if (symbol) createCheckAndClose(reinterpret_cast<PluginEntry>(symbol));
    }
    // A host that answers version 0 is not a VST 2 host: the entry must refuse it.
    hostVersion = 0;
    if (vstPluginMain) WINE_CHECK(reinterpret_cast<PluginEntry>(vstPluginMain)(hostCallback) == nullptr);
    return winecheck::finish("plugin_load_host");
}
