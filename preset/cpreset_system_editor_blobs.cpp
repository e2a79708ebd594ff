// CPresetSystemEditor: the save-format operations, thin wrappers over the codec that add what the
// editor base does around it: asking the effect which parameters are stored, selecting the program
// a reader names (the preset row shows it at the next idle).
//
// Threads: the GUI thread for files, registry defaults and memories. The writers allocate the block
// they hand out and take the save lock (they may wait for the audio thread's next block, see
// CPresetSystemEffect::SaveLock); the readers allocate nothing, and each ends by selecting a
// program (which blocks for 150 ms, see CPresetSystemEffect::selectPreset).
#include <cstdlib>
#include <cstring>

#include "preset/cpreset_system_editor.h"
#include "preset/cpreset_system_effect.h"
#include "preset/save_format.h"

namespace tapestrine {

namespace {

// Private index of the MIDI map's channel read-back, and the first MIDI assignment read-back.
constexpr VstInt32 kMidiChannelReadBack = 441;
constexpr VstInt32 kFirstMidiAssignReadBack = kNumParams;

ParameterSet storedParameters(CPresetSystemEffect& owner) {
    ParameterSet stored;
    for (int32_t k = 0; k < kPresetValueCount; ++k) stored[size_t(k)] = !owner.isParameterNotStored(k);
    return stored;
}

ParameterSet oldLayoutParameters(CPresetSystemEffect& owner) {
    ParameterSet taken;
    for (int32_t k = 0; k < kPresetValueCount; ++k) taken[size_t(k)] = !owner.isParameterIgnoredInOldFormat(k);
    return taken;
}

// Hands a written blob out in a block of its own, or nothing when writing failed.
template <typename Write>
int32_t handOut(void** blob, size_t size, Write write) {
    if (blob == nullptr) return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(size));
    if (block == nullptr) return 0;
    const size_t written = write(block, size);
    if (written == 0) {
        std::free(block);
        return 0;
    }
    *blob = block;
    return int32_t(written);
}

// The bank and single-program writers differ only in the codec pair they use: no bank, no blob.
using BlobSizeOf = size_t (*)(const ParameterSet&);
using BankWriter = size_t (*)(const PresetBank&, uint8_t*, size_t, const ParameterSet&);

int32_t handOutBank(CPresetSystemEffect* owner, void** blob, BlobSizeOf sizeOf, BankWriter write) {
    if (owner == nullptr || owner->getPresetBank() == nullptr) return 0;
    const ParameterSet stored = storedParameters(*owner);
    const CPresetSystemEffect::SaveLock lock(*owner);
    return handOut(blob, sizeOf(stored),
                   [&](uint8_t* out, size_t size) { return write(*lock.bank(), out, size, stored); });
}

// A stored name may fill all 24 bytes without a NUL: show and store it from a terminated copy.
struct NameText {
    char text[kPresetNameSize + 1] = {};
    NameText() = default;
    explicit NameText(const Preset& preset) { std::memcpy(text, preset.name, size_t(kPresetNameSize)); }
};

// Every reader runs the same way: no bank, no load; `read` fills the bank or leaves it untouched;
// once accepted, the chosen program is selected, and its name made the current name too when a
// single program was read (a bank keeps its own). The load posts itself for the preset row.
enum class LoadedKind : uint8_t { kBank, kSingleProgram };

template <typename Read>
bool readAndSelect(CPresetSystemEffect* owner, LoadedKind kind, Read read) {
    if (owner == nullptr || owner->getPresetBank() == nullptr) return false;
    PresetBank& bank = *owner->getPresetBank();
    // No block runs from before the read to the end of the pushes (see CPresetSystemEffect).
    owner->beginProgramLoad();
    const BlobLoadResult result = read(bank, *owner);
    if (result.accepted) owner->applyProgram(result.presetToSelect);
    // Copied before the lock goes: another thread's load may rewrite it from then on.
    NameText name;
    if (result.accepted) name = NameText(bank.presets[result.presetToSelect]);
    owner->endProgramLoad();
    if (!result.accepted) return false;
    if (kind == LoadedKind::kSingleProgram) owner->setCurrentPresetName(name.text);
    owner->announceProgram();
    return true;
}

}  // namespace

int32_t CPresetSystemEditor::saveBankBlob(void** blob) {
    return handOutBank(presetEffect(), blob, bankBlobSize, writeBankBlob);
}

int32_t CPresetSystemEditor::savePresetBlob(void** blob) {
    return handOutBank(presetEffect(), blob, presetBlobSize, writePresetBlob);
}

int32_t CPresetSystemEditor::saveMidiAssignBlob(void** blob) {
    CPresetSystemEffect* owner = presetEffect();
    if (owner == nullptr) return 0;
    const ParameterSet stored = storedParameters(*owner);
    float assignments[kPresetValueCount];
    for (int32_t k = 0; k < kPresetValueCount; ++k) assignments[k] = owner->getParameter(kFirstMidiAssignReadBack + k);
    const float channel = owner->getParameter(kMidiChannelReadBack);
    return handOut(blob, midiMapBlobSize(stored), [&](uint8_t* out, size_t size) {
        return writeMidiMapBlob(assignments, channel, out, size, stored);
    });
}

bool CPresetSystemEditor::loadBankBlob(const void* records, size_t recordsBytes, const PresetBlobHeader& header,
                                       bool swap) {
    return readAndSelect(presetEffect(), LoadedKind::kBank, [&](PresetBank& bank, CPresetSystemEffect&) {
        return readBankRecords(bank, header, static_cast<const uint8_t*>(records), recordsBytes, swap);
    });
}

bool CPresetSystemEditor::loadPresetBlob(const void* records, size_t recordsBytes, const PresetBlobHeader& header,
                                         bool swap) {
    return readAndSelect(presetEffect(), LoadedKind::kSingleProgram, [&](PresetBank& bank, CPresetSystemEffect&) {
        return readPresetRecords(bank, header, static_cast<const uint8_t*>(records), recordsBytes, swap);
    });
}

bool CPresetSystemEditor::loadOldBank(const void* entries, size_t bytes, bool swap, int32_t presetCount,
                                      int32_t valueCount) {
    return readAndSelect(presetEffect(), LoadedKind::kBank, [&](PresetBank& bank, CPresetSystemEffect& owner) {
        return readOldBank(bank, static_cast<const uint8_t*>(entries), bytes, swap, presetCount, valueCount,
                           oldLayoutParameters(owner));
    });
}

bool CPresetSystemEditor::loadOldPreset(const void* entry, size_t bytes, bool swap, int32_t valueCount) {
    return readAndSelect(presetEffect(), LoadedKind::kSingleProgram, [&](PresetBank& bank, CPresetSystemEffect& owner) {
        return readOldPreset(bank, static_cast<const uint8_t*>(entry), bytes, swap, valueCount,
                             oldLayoutParameters(owner));
    });
}

bool CPresetSystemEditor::loadStoredBank(const void* data, size_t size, bool reversed) {
    StoredItem item;
    if (!parseStoredItem(static_cast<const uint8_t*>(data), size, reversed, item)) return false;
    if (item.kind == uint8_t(PresetBlobKind::kOldBankBlob))
        return loadOldBank(item.body, item.bodySize, item.swap, kOldBankPresetCount, item.oldValueCount);
    if (item.kind == uint8_t(PresetBlobKind::kBankBlob))
        return loadBankBlob(item.body, item.bodySize, item.header, item.swap);
    return false;
}

bool CPresetSystemEditor::loadStoredPreset(const void* data, size_t size, bool reversed) {
    StoredItem item;
    if (!parseStoredItem(static_cast<const uint8_t*>(data), size, reversed, item)) return false;
    if (item.kind == uint8_t(PresetBlobKind::kOldPresetBlob))
        return loadOldPreset(item.body, item.bodySize, item.swap, item.oldValueCount);
    if (item.kind == uint8_t(PresetBlobKind::kPresetBlob))
        return loadPresetBlob(item.body, item.bodySize, item.header, item.swap);
    return false;
}

}  // namespace tapestrine
