// Data types of the program store and of the save format.
//
// Used by the effect's preset base (bank ownership, program selection, host chunk), the editor base
// (files, registry defaults, memories, preset row), the factory table and the save-format codec.
// Plain data: no allocation here, no thread of its own; whoever owns a PresetBank decides on which
// thread it is touched. Of effect/ it includes only the parameter number space, which lies below
// the preset room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "parameters/parameter_index.h"

namespace tapestrine {

// Number of programs in the bank behind the host's single program.
constexpr int32_t kNumPresets = 259;
// Number of stored values per program: one per host parameter.
constexpr int32_t kPresetValueCount = kNumParams;
// Name field of a program: at most 23 characters and a NUL when this system writes it.
constexpr int32_t kPresetNameSize = 24;

// Unique ID "V417", first character in the most significant byte. First word of every blob,
// second word of the host chunk.
constexpr uint32_t kPresetUniqueId =
    (uint32_t('V') << 24) | (uint32_t('4') << 16) | (uint32_t('1') << 8) | uint32_t('7');

// One program: its name and one value per host parameter, in the effect's own units
// (ZoomDel holds 0..18, ModeFB 0, 1 or 2, the rest 0..1). Copied by size, so no padding.
struct Preset {
    char name[kPresetNameSize];
    float values[kPresetValueCount];

    // Shorter than 23 characters: the name is zero-filled and the text copied with its NUL;
    // otherwise the first 23 characters and a NUL.
    void setName(const char* text) {
        const size_t length = std::strlen(text);
        if (length < size_t(kPresetNameSize - 1)) {
            std::memset(name, 0, sizeof name);
            std::memcpy(name, text, length + 1);
        } else {
            std::memcpy(name, text, size_t(kPresetNameSize - 1));
            name[kPresetNameSize - 1] = '\0';
        }
    }

    // Indexes outside 0..215 are ignored.
    void setValue(int32_t index, float value) {
        if (index >= 0 && index < kPresetValueCount) values[index] = value;
    }

    // One value of the current program, which an audio block may store into (a tempo fit, a learned
    // controller) while a host thread sets, reads or saves it: relaxed atomic accesses (plain moves
    // on x86). `index` must lie in 0..215.
    float sharedValue(int32_t index) const noexcept {
        float value;
        __atomic_load(&values[index], &value, __ATOMIC_RELAXED);
        return value;
    }
    void setSharedValue(int32_t index, float value) noexcept {
        __atomic_store(&values[index], &value, __ATOMIC_RELAXED);
    }
};
static_assert(sizeof(Preset) == 888, "Preset is stored and copied as 888 raw bytes");
static_assert(offsetof(Preset, values) == 24, "values follow the 24 name bytes directly");

// The whole program store: 259 programs, the current one, and the template every reader starts a
// program from (a copy of factory program 0).
struct PresetBank {
    Preset presets[kNumPresets];
    int32_t currentPresetIndex = 0;  // 0..258
    Preset templatePreset;
};
static_assert(sizeof(PresetBank::presets) == 229992, "bank records are contiguous");

// Kind byte of a blob (byte 4).
enum class PresetBlobKind : uint8_t {
    kBankBlob = 0x38,
    kPresetBlob = 0x22,
    kMidiMapBlob = 0x0D,
    kOldBankBlob = 0x37,
    kOldPresetBlob = 0x21,
};

// Type word of a record head.
enum class PresetRecordType : uint32_t {
    kPresetNameRecord = 0,
    kPresetValueRecord = 1,
    kMidiAssignRecord = 2,
};

// Version word of a blob header and first word of the host chunk.
constexpr uint32_t kPresetFormatVersion = 0x02000000u;
// First word of the older host chunk, still read.
constexpr uint32_t kOldChunkVersion = 0x01000000u;
// Fixed word at offset 25 of every header.
constexpr uint32_t kPresetHeaderFixed13 = 13;

// Head of every blob, exactly as stored: 41 bytes, no padding, so every field after `kind` is
// unaligned. Move it in and out of byte buffers with memcpy only, never by casting a pointer.
#pragma pack(push, 1)
struct PresetBlobHeader {
    uint32_t uniqueId;       // kPresetUniqueId in the writer's byte order
    uint8_t kind;            // PresetBlobKind
    uint32_t version;        // kPresetFormatVersion
    uint32_t numParams;      // kNumParams
    uint32_t numRecords;     // read as a signed count
    uint32_t currentPreset;  // bank blob: current program; others 0
    uint32_t recordsSize;    // bytes of records behind the header
    uint32_t fixed13;        // 13
    uint32_t reserved[3];    // 0
};
#pragma pack(pop)
static_assert(sizeof(PresetBlobHeader) == 41, "the stored header is 41 bytes");
static_assert(offsetof(PresetBlobHeader, kind) == 4 && offsetof(PresetBlobHeader, version) == 5 &&
                  offsetof(PresetBlobHeader, numRecords) == 13 && offsetof(PresetBlobHeader, recordsSize) == 21 &&
                  offsetof(PresetBlobHeader, reserved) == 29,
              "header fields sit at their stored offsets");

}  // namespace tapestrine
