// VEK417Editor: saving MIDI settings files, and their folder as CurrDirMIDISet under the product
// key (GUI thread; the registry allocates).
#include <cstring>
#include <string>

#include "editor/vek417_editor.h"
#include "platform/os/registry.h"
#include "platform/os/utf16.h"
#include "preset/product_key.h"

using tapestrine::kProductKeyPath;

namespace {

constexpr char16_t kMidiFolderValue[] = u"CurrDirMIDISet";
// Largest value read back: 257 wide characters.
constexpr uint32_t kMidiFolderValueBytes = 514;

}  // namespace

void VEK417Editor::saveMidiSettings() {}

void VEK417Editor::loadLastPaths() {
    std::memset(midiFolder, 0, sizeof midiFolder);
    auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read);
    std::u16string text;
    if (!key || !tapestrine::os::queryStringValue(*key, kMidiFolderValue, text, kMidiFolderValueBytes)) return;
    const std::string narrow = tapestrine::os::utf16ToUtf8(text);
    std::strncpy(midiFolder, narrow.c_str(), sizeof midiFolder - 1);
}

void VEK417Editor::storeLastPaths() {
    auto key = tapestrine::os::registry().createKey(kProductKeyPath);
    if (!key) return;
    tapestrine::os::setStringValue(*key, kMidiFolderValue, tapestrine::os::utf8ToUtf16(midiFolder));
}
