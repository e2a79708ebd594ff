// A minimal host for the Windows plug-in DLL: loads "VEK 417 Tapestrine.dll" from its own folder,
// creates the effect through both exported entry names, checks what the effect tells a host about
// itself, and opens and closes it.
#include "platform/os/library.h"
#include "platform/vst/aeffect.h"
#include "wine_check.h"

#include <cstring>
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

// Display texts whose numbers come from the Windows C runtime's pow and log10, and one display
// probe: bytes "1EAD" and a float ask for the text of that value instead of the current one.
void checkDisplayTexts(AEffect* effect) {
    const struct {
        VstInt32 index;
        bool probe;
        float value;
        const char* text;
    } cases[] = {
        {1, false, 0.0f, "0.0"},   {11, false, 0.0f, "0.41"}, {80, false, 0.0f, "632"},
        {5, false, 0.0f, "120.0"}, {7, true, 0.5f, "3 bars"}, {48, true, 0.25f, "-12.0"},
    };
    for (const auto& c : cases) {
        char text[64] = {};
        if (c.probe) {
            const int32_t tag = 0x44414531;
            std::memcpy(text, &tag, 4);
            std::memcpy(text + 4, &c.value, 4);
        }
        effect->dispatcher(effect, effGetParamDisplay, c.index, 0, text, 0.0f);
        if (std::strcmp(text, c.text) != 0)
            std::printf("  display %d: \"%s\", expected \"%s\"\n", c.index, text, c.text);
        WINE_CHECK(std::strcmp(text, c.text) == 0);
    }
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
    checkDisplayTexts(effect);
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
