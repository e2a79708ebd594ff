// CPresetSystemEditor: the registry defaults and the preset memories. Each is one binary value
// under the product key holding a blob of the save format (the old layouts are read too).
//
// Threads: the GUI thread; the default loads also inside the effect's construction. Allocates;
// registry access. Failures are silent: a missing, short, oversized or refused value loads nothing.
#include <cstdlib>
#include <vector>

#include "platform/os/registry.h"
#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/product_key.h"
#include "preset/save_format_layout.h"
#include "preset/save_format_readers.h"

namespace tapestrine {

namespace {

constexpr char16_t kDefaultBank[] = u"DefaultBank";
constexpr char16_t kDefaultPreset[] = u"DefaultPreset";
constexpr char16_t kDefaultMidi[] = u"DefaultMidi";
constexpr char16_t kMemoA[] = u"MemoA";
constexpr char16_t kMemoB[] = u"MemoB";
// The smallest stored item: the unique ID and the kind byte.
constexpr uint32_t kSmallestItem = 5;
// No stored bank comes near this; a larger value is damage and is not read into memory.
constexpr uint32_t kLargestItem = 64u * 1024u * 1024u;

// The whole value, or false when it is missing, too small, too large or changed while read.
bool readValue(const char16_t* name, std::vector<uint8_t>& bytes) {
    auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Read);
    if (!key) return false;
    uint32_t size = 0;
    tapestrine::os::RegType type{};
    if (key->querySize(name, size, type) != tapestrine::os::RegResult::Ok) return false;
    if (size < kSmallestItem || size > kLargestItem) return false;
    bytes.assign(size, 0);
    uint32_t got = size;
    return key->query(name, bytes.data(), got, type) == tapestrine::os::RegResult::Ok && got == size;
}

// The blob one of the editor's writers builds, as the binary value name. A key that cannot be
// created leaves the value as it was.
void storeBlob(CPresetSystemEditor& editor, int32_t (CPresetSystemEditor::*save)(void**), const char16_t* name) {
    void* blob = nullptr;
    const int32_t size = (editor.*save)(&blob);
    if (blob && size > 0) {
        if (auto key = tapestrine::os::registry().createKey(kProductKeyPath))
            key->set(name, tapestrine::os::RegType::Binary, blob, uint32_t(size));
    }
    std::free(blob);
}

void deleteValue(const char16_t* name) {
    if (auto key = tapestrine::os::registry().openKey(kProductKeyPath, tapestrine::os::RegAccess::Write))
        key->deleteValue(name);
}

}  // namespace

void CPresetSystemEditor::loadDefaultBank() {
    std::vector<uint8_t> bytes;
    if (readValue(kDefaultBank, bytes)) loadStoredBank(bytes.data(), bytes.size(), false);
}

void CPresetSystemEditor::loadDefaultPreset() {
    std::vector<uint8_t> bytes;
    if (readValue(kDefaultPreset, bytes)) loadStoredPreset(bytes.data(), bytes.size(), false);
}

void CPresetSystemEditor::storeDefaultBank() {
    storeBlob(*this, &CPresetSystemEditor::saveBankBlob, kDefaultBank);
}

void CPresetSystemEditor::storeDefaultPreset() {
    storeBlob(*this, &CPresetSystemEditor::savePresetBlob, kDefaultPreset);
}

void CPresetSystemEditor::clearDefaultBank() {
    deleteValue(kDefaultBank);
}

void CPresetSystemEditor::clearDefaultPreset() {
    deleteValue(kDefaultPreset);
}

void CPresetSystemEditor::clearDefaultMidi() {
    deleteValue(kDefaultMidi);
}

void CPresetSystemEditor::storeMemoA() {
    storeBlob(*this, &CPresetSystemEditor::savePresetBlob, kMemoA);
}

void CPresetSystemEditor::storeMemoB() {
    storeBlob(*this, &CPresetSystemEditor::savePresetBlob, kMemoB);
}

void CPresetSystemEditor::recallMemoA() {
    recallMemo(kMemoA);
}

void CPresetSystemEditor::recallMemoB() {
    recallMemo(kMemoB);
}

void CPresetSystemEditor::recallMemo(const char16_t* name) {
    std::vector<uint8_t> bytes;
    if (!readValue(name, bytes)) return;
    bool swap = false;
    uint8_t kind = 0;
    if (!identifyBlob(bytes.data(), bytes.size(), swap, kind)) return;
    // Raised around the read, whatever its kind, as a preset file load raises it.
    CPresetSystemEffect* owner = presetEffect();
    if (owner) owner->setLoadingPreset(true);
    loadStoredPreset(bytes.data(), bytes.size(), false);
    if (owner) owner->setLoadingPreset(false);
}

}  // namespace tapestrine
