// Sizes and offsets of the save format's records, and the parameter sets that decide which values a
// writer stores and which values an old-layout reader takes.
//
// Header-only constants for the codec, the host chunk and the tests. No allocation, no state.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "preset/preset_types.h"

namespace tapestrine {

constexpr size_t kBlobHeaderSize = sizeof(PresetBlobHeader);  // 41
constexpr size_t kRecordHeadSize = 12;                        // type, bodySize, presetIndex

// Bodies as written.
constexpr size_t kNameBodySize = 156;                                  // name[24], u32 0, 128 zero bytes
constexpr size_t kValueBodySize = 20;                                  // parameter, 0, 0, value, 0
constexpr size_t kMidiBodySize = 20;                                   // parameter, 0, 0, ccValue, channelValue
constexpr size_t kNameRecordSize = kRecordHeadSize + kNameBodySize;    // 168
constexpr size_t kValueRecordSize = kRecordHeadSize + kValueBodySize;  // 32
constexpr size_t kMidiRecordSize = kRecordHeadSize + kMidiBodySize;    // 32

// The least body a reader needs to read a record of each type: the name bytes, or the value
// record up to the end of its value.
constexpr int32_t kNameBodyMinimum = kPresetNameSize;  // 24
constexpr int32_t kValueBodyMinimum = 16;
constexpr size_t kValueFieldOffset = 12;  // value (or ccValue) within a value (or MIDI) body
constexpr size_t kChannelFieldOffset = 16;

// Record head fields.
constexpr size_t kRecordTypeOffset = 0;
constexpr size_t kRecordBodySizeOffset = 4;
constexpr size_t kRecordPresetOffset = 8;

// Old layouts: a 5-byte head (unique ID and kind) followed by entries of name[24] and N floats.
constexpr size_t kOldHeadSize = 5;
constexpr int32_t kOldBankPresetCount = 140;

// Host chunk: an 8-byte head (version, unique ID) followed by a bank blob.
constexpr size_t kHostChunkHeadSize = 8;
// Old host chunk: a 32-byte head (version, ID, program count, current program, four reserved words).
constexpr size_t kOldChunkHeadSize = 32;
constexpr size_t kOldChunkCountOffset = 8;
constexpr size_t kOldChunkCurrentOffset = 12;

// Which of the host parameters take part: set bit = stored by a writer / taken by an old reader.
using ParameterSet = std::bitset<size_t(kPresetValueCount)>;

inline ParameterSet allParameters() {
    return ParameterSet().set();
}

// Sizes with every parameter stored, the only case in this product.
constexpr size_t kFullBankRecordsSize =
    size_t(kNumPresets) * (kNameRecordSize + size_t(kPresetValueCount) * kValueRecordSize);
constexpr size_t kFullBankBlobSize = kBlobHeaderSize + kFullBankRecordsSize;
constexpr size_t kFullPresetBlobSize = kBlobHeaderSize + kNameRecordSize + size_t(kPresetValueCount) * kValueRecordSize;
constexpr size_t kFullMidiMapBlobSize = kBlobHeaderSize + size_t(kPresetValueCount) * kMidiRecordSize;
constexpr size_t kHostChunkCapacity = kHostChunkHeadSize + kFullBankBlobSize;
static_assert(kFullBankBlobSize == 1833761 && kFullPresetBlobSize == 7121 && kFullMidiMapBlobSize == 6953 &&
                  kHostChunkCapacity == 1833769,
              "blob sizes with every parameter stored");

}  // namespace tapestrine
