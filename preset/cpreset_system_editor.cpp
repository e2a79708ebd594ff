// CPresetSystemEditor: construction, destruction, the start-up sequence and the last dialog paths.
//
// Threads: constructed and destroyed with the effect (host thread); the rest on the GUI thread, or
// inside the effect's construction for loadStartupDefaults. Registry access allocates.
#include "preset/cpreset_system_editor.h"

#include <cstring>
#include <string>

#if defined(_WIN32)
#include <direct.h>
#define tapestrineGetCwd _getcwd
#else
#include <unistd.h>
#define tapestrineGetCwd getcwd
#endif

#include "platform/os/registry.h"
#include "platform/os/utf16.h"
#include "preset/cpreset_system_effect.h"
#include "preset/product_key.h"

namespace tapestrine {

namespace {

// Largest REG_SZ value read back into a path buffer: 257 wide characters.
constexpr uint32_t kPathValueBytes = 514;

void storeText(tapestrine::os::RegistryKey& key, const char16_t* name, const char* text) {
    tapestrine::os::setStringValue(key, name, tapestrine::os::utf8ToUtf16(text));
}

// A missing or oversized value leaves the buffer empty; a longer text is cut to the buffer.
void loadText(tapestrine::os::RegistryKey* key, const char16_t* name, char* buffer, size_t size) {
    std::memset(buffer, 0, size);
    std::u16string text;
    if (!key || !tapestrine::os::queryStringValue(*key, name, text, kPathValueBytes)) return;
    const std::string narrow = tapestrine::os::utf16ToUtf8(text);
    std::strncpy(buffer, narrow.c_str(), size - 1);
}

}  // namespace

CPresetSystemEditor::CPresetSystemEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    if (!tapestrineGetCwd(lastFolder, kPathBufferSize - 1)) lastFolder[0] = '\0';
}

CPresetSystemEditor::~CPresetSystemEditor() {
    closeFileDialog();
    CPresetSystemEditor::storeLastPaths();
}

CPresetSystemEffect* CPresetSystemEditor::presetEffect() {
    return static_cast<CPresetSystemEffect*>(effect);
}

void CPresetSystemEditor::loadStartupDefaults() {
    loadDefaultBank();
    if (CPresetSystemEffect* owner = presetEffect()) owner->selectPreset(0);
    // Into the current program, which is program 0 now.
    loadDefaultPreset();
    loadDefaultMidi();
    loadLastPaths();
}

void CPresetSystemEditor::storeLastPaths() {
    auto key = tapestrine::os::registry().createKey(kProductKeyPath);
    if (!key) return;
    storeText(*key, u"CurrDir", lastFolder);
    storeText(*key, u"CurrBank", lastBankFile);
    storeText(*key, u"CurrPreset", lastPresetFile);
}

void CPresetSystemEditor::loadLastPaths() {
    auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read);
    loadText(key.get(), u"CurrDir", lastFolder, sizeof lastFolder);
    loadText(key.get(), u"CurrBank", lastBankFile, sizeof lastBankFile);
    loadText(key.get(), u"CurrPreset", lastPresetFile, sizeof lastPresetFile);
}

}  // namespace tapestrine
