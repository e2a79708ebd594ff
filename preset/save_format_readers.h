// Readers of the bank and preset blobs, and recognition of stored data (files, registry values).
//
// Called by the editor base's load operations on the GUI thread and by the host chunk reader on the
// host's thread. They allocate nothing and never modify the data they are given.
//
// Every reader is told how many bytes it may read and checks the whole blob before it changes
// anything: header kind, record count, records size, every record head and body inside the bytes
// given, body sizes that cover what their record type needs, no negative body size. A refused blob
// leaves the bank exactly as it was. An accepted blob is read record by record into the bank; the
// caller then selects `presetToSelect` (readers never select a program themselves, and never
// write `currentPresetIndex`).
#pragma once

#include <cstddef>
#include <cstdint>

#include "preset/preset_types.h"
#include "preset/save_format_layout.h"

namespace tapestrine {

struct BlobLoadResult {
    bool accepted = false;
    int32_t presetToSelect = 0;  // meaningful only when accepted
};

// At least 5 bytes and a first word equal to the unique ID (swap false) or to the ID with its bytes
// reversed (swap true). Answers false for anything else; then swap and kind are untouched.
bool identifyBlob(const uint8_t* data, size_t size, bool& swap, uint8_t& kind);

// Copies the 41-byte header out of `data` and puts its nine words behind `kind` into machine order
// when swap is set. False when fewer than 41 bytes are given.
bool readBlobHeader(const uint8_t* data, size_t size, bool swap, PresetBlobHeader& header);

// True when the records described by `header` (machine order) all lie inside `available` bytes at
// `records` and are long enough for their types.
bool blobRecordsAreSound(const PresetBlobHeader& header, const uint8_t* records, size_t available, bool swap);

// Bank blob (kind 0x38): a name record resets its program to the template and names it; a value
// record sets one value of its program. Selects the stored current program (0 when out of range).
BlobLoadResult readBankRecords(PresetBank& bank, const PresetBlobHeader& header, const uint8_t* records,
                               size_t available, bool swap);

// Preset blob (kind 0x22): resets the current program to the template, then reads every record
// into it whatever its preset index says. Selects the current program.
BlobLoadResult readPresetRecords(PresetBank& bank, const PresetBlobHeader& header, const uint8_t* records,
                                 size_t available, bool swap);

// Parts of a stored item (file or registry value) of `size` bytes.
struct StoredItem {
    uint8_t kind = 0;
    bool swap = false;
    PresetBlobHeader header{};      // bank and preset blobs: the header in machine order
    const uint8_t* body = nullptr;  // blobs: the bytes behind the header; old layouts: behind the head
    size_t bodySize = 0;
    int32_t oldValueCount = 0;  // old layouts: values per entry, from the item's size
};

// Recognises the item as below and splits it. False for an unknown ID, an unknown kind, or an
// item too short for its layout's head (old bank: one name per program; old preset: its name).
bool parseStoredItem(const uint8_t* data, size_t size, bool reversed, StoredItem& item);

// A whole stored item of `size` bytes: recognised as above, `reversed` then inverts the swap
// decision (the endian-reversed file loads). A bank item may be a bank blob or the old bank layout,
// a preset item a preset blob or the old preset layout; `oldLayoutValues` names the values the old
// layouts provide. Anything else is refused.
BlobLoadResult loadBankData(PresetBank& bank, const uint8_t* data, size_t size, bool reversed = false,
                            const ParameterSet& oldLayoutValues = allParameters());
BlobLoadResult loadPresetData(PresetBank& bank, const uint8_t* data, size_t size, bool reversed = false,
                              const ParameterSet& oldLayoutValues = allParameters());

}  // namespace tapestrine
