// Bank and preset blob readers: one checking walk over the records, then one applying walk.
#include "preset/save_format_readers.h"

#include <cstring>

#include "parameters/parameter_table.h"
#include "preset/save_format_bytes.h"
#include "preset/save_format_messages.h"
#include "preset/save_format_old.h"

namespace tapestrine {

namespace {

// The three words before each record body. bodySize is signed, so a negative stored size reaches
// minimumBody's test as negative and is refused there.
struct RecordHead {
    uint32_t type;
    int32_t bodySize;
    uint32_t presetIndex;
};

// Reads the head at p, reversing each word when swap is set. p must have kRecordHeadSize readable
// bytes behind it.
RecordHead loadRecordHead(const uint8_t* p, bool swap) {
    return {loadU32(p + kRecordTypeOffset, swap), loadI32(p + kRecordBodySizeOffset, swap),
            loadU32(p + kRecordPresetOffset, swap)};
}

// The smallest body each record type may have. Other types get 0, so their records of any size,
// even empty, pass the check, and both readers then skip them.
int32_t minimumBody(uint32_t type) {
    if (type == uint32_t(PresetRecordType::kPresetNameRecord)) return kNameBodyMinimum;
    if (type == uint32_t(PresetRecordType::kPresetValueRecord)) return kValueBodyMinimum;
    return 0;  // other types are passed over
}

// Calls visit(head, body) for each of the header's records; only used after the records were
// found sound, so every head and body lies inside the records.
template <typename Visit>
void forEachRecord(const PresetBlobHeader& header, const uint8_t* records, bool swap, Visit visit) {
    // Steps over a head and then its body, the same walk blobRecordsAreSound checked. Calling this
    // on records that were not checked could read past them.
    const int32_t count = int32_t(header.numRecords);
    const uint8_t* p = records;
    for (int32_t i = 0; i < count; ++i) {
        const RecordHead head = loadRecordHead(p, swap);
        visit(head, p + kRecordHeadSize);
        p += kRecordHeadSize + size_t(head.bodySize);
    }
}

bool isValueRecord(const RecordHead& head) {
    return head.type == uint32_t(PresetRecordType::kPresetValueRecord);
}

bool isNameRecord(const RecordHead& head) {
    return head.type == uint32_t(PresetRecordType::kPresetNameRecord);
}

}  // namespace

bool identifyBlob(const uint8_t* data, size_t size, bool& swap, uint8_t& kind) {
    // Needs at least kOldHeadSize bytes so that the id word and the kind byte can both be read,
    // whatever the layout.
    if (data == nullptr || size < kOldHeadSize) return false;
    // The id is read as stored. When it matches only after reversal, every multi-byte field must
    // be reversed before use.
    const uint32_t id = loadU32(data, false);
    if (id == kPresetUniqueId) {
        swap = false;
    } else if (id == reverseU32(kPresetUniqueId)) {
        swap = true;
    } else {
        return false;
    }
    // kind is a single byte, so it needs no swap, and the same offset is read for the old layouts.
    kind = data[offsetof(PresetBlobHeader, kind)];
    return true;
}

bool readBlobHeader(const uint8_t* data, size_t size, bool swap, PresetBlobHeader& header) {
    if (data == nullptr || size < kBlobHeaderSize) return false;
    // Copies exactly kBlobHeaderSize bytes, then swaps in place. When the size test fails, header
    // is left untouched.
    std::memcpy(&header, data, kBlobHeaderSize);
    if (swap) swapPresetBlobHeader(header);
    return true;
}

bool blobRecordsAreSound(const PresetBlobHeader& header, const uint8_t* records, size_t available, bool swap) {
    const int32_t count = int32_t(header.numRecords);
    const size_t recordsSize = header.recordsSize;
    // numRecords is reinterpreted as signed, so a stored count of 0x80000000 or above reads as
    // negative and is refused.
    if (count < 0 || recordsSize > available) return false;
    if (records == nullptr && recordsSize != 0) return false;
    size_t offset = 0;
    // Each record takes at least its 12-byte head, so a huge count ends at the records' end.
    for (int32_t i = 0; i < count; ++i) {
        // offset never exceeds recordsSize, so this subtraction cannot wrap. Bytes left after the
        // last counted record are not examined.
        if (recordsSize - offset < kRecordHeadSize) return false;
        const RecordHead head = loadRecordHead(records + offset, swap);
        offset += kRecordHeadSize;
        if (head.bodySize < minimumBody(head.type)) return false;  // also refuses negative sizes
        // Example: recordsSize 30 and one record whose head gives a body of 20. After the 12-byte
        // head, 18 bytes remain; 20 > 18, so the blob is refused.
        if (size_t(head.bodySize) > recordsSize - offset) return false;
        offset += size_t(head.bodySize);
    }
    return true;
}

BlobLoadResult readBankRecords(PresetBank& bank, const PresetBlobHeader& header, const uint8_t* records,
                               size_t available, bool swap) {
    // Both tests run before anything is written, so a refused blob leaves bank exactly as it was.
    if (header.kind != uint8_t(PresetBlobKind::kBankBlob) || !blobRecordsAreSound(header, records, available, swap))
        return {};
    const int32_t stored = int32_t(header.currentPreset);
    // currentPreset is reinterpreted as signed. 0xFFFFFFFF becomes -1 and falls back to program 0,
    // as does any value of kNumPresets or more.
    const int32_t current = (stored >= 0 && stored < kNumPresets) ? stored : 0;
    forEachRecord(header, records, swap, [&](const RecordHead& head, const uint8_t* body) {
        // Records for programs outside the bank are skipped, and their values are never checked or
        // reported.
        if (head.presetIndex >= uint32_t(kNumPresets)) return;
        const int32_t index = int32_t(head.presetIndex);
        Preset& preset = bank.presets[index];
        if (isNameRecord(head)) {
            // Resetting on the name record wipes any values read earlier for the same program. A
            // program's name record must therefore come before its values, which is the order
            // writeProgram writes them.
            preset = bank.templatePreset;
            std::memcpy(preset.name, body, size_t(kPresetNameSize));
        } else if (isValueRecord(head)) {
            const uint32_t parameter = loadU32(body, swap);
            // Checked before the index test: a bad value of an unknown parameter is still reported.
            const float value = checkPresetValue(ValueCheck::kLoadBank, loadF32(body + kValueFieldOffset, swap),
                                                 int32_t(parameter), index, preset.name);
            if (parameter < uint32_t(kPresetValueCount))
                preset.values[parameter] = clampToParameterRange(int32_t(parameter), value);
        }
    });
    return {true, current};
}

BlobLoadResult readPresetRecords(PresetBank& bank, const PresetBlobHeader& header, const uint8_t* records,
                                 size_t available, bool swap) {
    // The current index is tested before the blob, so a bad index also refuses without changing
    // the bank.
    const int32_t current = bank.currentPresetIndex;
    if (current < 0 || current >= kNumPresets || header.kind != uint8_t(PresetBlobKind::kPresetBlob) ||
        !blobRecordsAreSound(header, records, available, swap))
        return {};
    Preset& preset = bank.presets[current];
    // Reset before the walk: a blob without a name record leaves the template's name, and
    // parameters absent from the blob keep their template values.
    preset = bank.templatePreset;
    forEachRecord(header, records, swap, [&](const RecordHead& head, const uint8_t* body) {
        if (isNameRecord(head)) {
            // presetIndex plays no part here. A second name record simply overwrites the first.
            std::memcpy(preset.name, body, size_t(kPresetNameSize));
        } else if (isValueRecord(head)) {
            const uint32_t parameter = loadU32(body, swap);
            if (parameter >= uint32_t(kPresetValueCount)) return;  // passed over without a check
            preset.values[parameter] = clampToParameterRange(
                int32_t(parameter), checkPresetValue(ValueCheck::kLoadPreset, loadF32(body + kValueFieldOffset, swap),
                                                     int32_t(parameter), current, preset.name));
        }
    });
    return {true, current};
}

bool parseStoredItem(const uint8_t* data, size_t size, bool reversed, StoredItem& item) {
    // Filled locally and copied into item only on success, so a refused item leaves item
    // unchanged.
    StoredItem parsed;
    if (!identifyBlob(data, size, parsed.swap, parsed.kind)) return false;
    // Exclusive-or with reversed. An id found reversed (swap true) during a reversed load gives
    // swap false.
    parsed.swap = parsed.swap != reversed;
    size_t entrySize = 0;
    switch (PresetBlobKind(parsed.kind)) {
        case PresetBlobKind::kBankBlob:
        case PresetBlobKind::kPresetBlob:
        case PresetBlobKind::kMidiMapBlob:
            if (!readBlobHeader(data, size, parsed.swap, parsed.header)) return false;
            parsed.body = data + kBlobHeaderSize;
            // readBlobHeader has checked that size is at least kBlobHeaderSize, so this cannot
            // wrap. A MIDI map item is split too, but both loaders then refuse it by its kind.
            parsed.bodySize = size - kBlobHeaderSize;
            item = parsed;
            return true;
        case PresetBlobKind::kOldBankBlob:
            // identifyBlob guaranteed size is at least kOldHeadSize. The rest is shared evenly
            // among kOldBankPresetCount entries, and any remainder is dropped.
            entrySize = (size - kOldHeadSize) / size_t(kOldBankPresetCount);
            break;
        case PresetBlobKind::kOldPresetBlob:
            entrySize = size - kOldHeadSize;
            break;
        default:
            return false;
    }
    // Old layouts: N values per entry follow from the item's size.
    if (entrySize < size_t(kPresetNameSize)) return false;
    // Each value takes 4 bytes after the name. Example: an entry of kPresetNameSize + 10 bytes
    // gives 2 values, and its last 2 bytes are ignored.
    const size_t valueCount = (entrySize - size_t(kPresetNameSize)) / 4;
    if (valueCount > size_t(INT32_MAX)) return false;
    parsed.body = data + kOldHeadSize;
    parsed.bodySize = size - kOldHeadSize;
    parsed.oldValueCount = int32_t(valueCount);
    item = parsed;
    return true;
}

BlobLoadResult loadBankData(PresetBank& bank, const uint8_t* data, size_t size, bool reversed,
                            const ParameterSet& oldLayoutValues) {
    StoredItem item;
    if (!parseStoredItem(data, size, reversed, item)) return {};
    // Any other kind, including the old preset layout, goes to readBankRecords, whose kind test
    // refuses everything but a bank blob.
    if (item.kind == uint8_t(PresetBlobKind::kOldBankBlob))
        return readOldBank(bank, item.body, item.bodySize, item.swap, kOldBankPresetCount, item.oldValueCount,
                           oldLayoutValues);
    return readBankRecords(bank, item.header, item.body, item.bodySize, item.swap);
}

BlobLoadResult loadPresetData(PresetBank& bank, const uint8_t* data, size_t size, bool reversed,
                              const ParameterSet& oldLayoutValues) {
    StoredItem item;
    if (!parseStoredItem(data, size, reversed, item)) return {};
    if (item.kind == uint8_t(PresetBlobKind::kOldPresetBlob))
        return readOldPreset(bank, item.body, item.bodySize, item.swap, item.oldValueCount, oldLayoutValues);
    return readPresetRecords(bank, item.header, item.body, item.bodySize, item.swap);
}

}  // namespace tapestrine
