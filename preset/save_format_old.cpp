// Old layouts: entries of a name and a run of floats, no record heads.
#include "preset/save_format_old.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "parameters/parameter_table.h"
#include "preset/save_format_bytes.h"
#include "preset/save_format_messages.h"

namespace tapestrine {

namespace {

// Bytes of one entry with `valueCount` floats, in 64 bits so no count can overflow it.
uint64_t entryBytes(int32_t valueCount) {
    // With 216 values, an entry is 24 + 4 × 216 = 888 bytes, the size of a Preset.
    return uint64_t(kPresetNameSize) + 4u * uint64_t(valueCount);
}

// This is the same rule as checkOldChunkValue, without a message. The file and registry readers
// use it.
float silentlyChecked(float value) {
    return (!std::isfinite(value) || value < 0.0f) ? 0.0f : value;
}

// Resets `preset` to the template and reads one entry into it. `check` turns each loaded value
// (and its parameter index) into the value that is stored.
template <typename Check>
void readEntry(const PresetBank& bank, Preset& preset, const uint8_t* entry, bool swap, int32_t valueCount,
               const ParameterSet& values, Check check) {
    // Resetting to the template first means values that `values` leaves out, or that the entry
    // lacks, keep the template's.
    preset = bank.templatePreset;
    // The stored 24 bytes are copied as they are; no NUL is added.
    std::memcpy(preset.name, entry, size_t(kPresetNameSize));
    // Floats beyond the program's 216 are skipped here, but the callers' stride still counts them.
    const int32_t taken = std::min(valueCount, kPresetValueCount);
    const uint8_t* floats = entry + kPresetNameSize;
    for (int32_t k = 0; k < taken; ++k) {
        if (!values.test(size_t(k))) continue;
        // `check` runs before the clamp, so a NaN becomes 0.0 and then lies within the parameter's
        // range.
        preset.values[k] = clampToParameterRange(k, check(loadF32(floats + 4 * size_t(k), swap), k));
    }
}

}  // namespace

BlobLoadResult readOldBank(PresetBank& bank, const uint8_t* entries, size_t size, bool swap, int32_t presetCount,
                           int32_t valueCount, const ParameterSet& values) {
    if (entries == nullptr || presetCount <= 0 || valueCount < 0) return {};
    // Only the first 259 entries are read, so only those must lie inside `size`.
    const int32_t taken = std::min(presetCount, kNumPresets);
    const uint64_t stride = entryBytes(valueCount);
    // The whole read is checked before any program changes. For example, 140 entries of 216 values
    // need 140 × 888 = 124320 bytes.
    if (uint64_t(taken) * stride > uint64_t(size)) return {};
    for (int32_t p = 0; p < taken; ++p)
        readEntry(bank, bank.presets[p], entries + size_t(p) * size_t(stride), swap, valueCount, values,
                  [](float v, int32_t) { return silentlyChecked(v); });
    return {true, 0};
}

BlobLoadResult readOldPreset(PresetBank& bank, const uint8_t* entry, size_t size, bool swap, int32_t valueCount,
                             const ParameterSet& values) {
    const int32_t current = bank.currentPresetIndex;
    // The current index is checked because it picks the program that is overwritten.
    if (entry == nullptr || valueCount < 0 || current < 0 || current >= kNumPresets) return {};
    // Only the values actually read must fit, so trailing floats beyond 216 may be missing.
    if (entryBytes(std::min(valueCount, kPresetValueCount)) > uint64_t(size)) return {};
    readEntry(bank, bank.presets[current], entry, swap, valueCount, values,
              [](float v, int32_t) { return silentlyChecked(v); });
    return {true, current};
}

BlobLoadResult readOldHostChunk(PresetBank& bank, const uint8_t* data, int32_t byteSize, bool swap,
                                const ParameterSet& values) {
    if (data == nullptr || byteSize < int32_t(kOldChunkHeadSize)) return {};
    const int32_t programCount = loadI32(data + kOldChunkCountOffset, swap);
    if (programCount <= 0) return {};
    // Checked before it is divided: byteSize >= 32 and programCount > 0.
    const int32_t recordBytes = (byteSize - int32_t(kOldChunkHeadSize)) / programCount;
    if (recordBytes < kPresetNameSize) return {};
    // Leftover bytes that do not make a whole float are not read.
    const int32_t valueCount = (recordBytes - kPresetNameSize) / 4;
    const int32_t taken = std::min(programCount, kNumPresets);
    const uint64_t stride = entryBytes(valueCount);
    // The head and all records read must fit before any program is touched.
    if (uint64_t(kOldChunkHeadSize) + uint64_t(taken) * stride > uint64_t(byteSize)) return {};

    const uint32_t stored = loadU32(data + kOldChunkCurrentOffset, swap);
    // A stored index outside 0..258 selects program 0.
    const int32_t current = stored < uint32_t(kNumPresets) ? int32_t(stored) : 0;
    const uint8_t* records = data + kOldChunkHeadSize;
    for (int32_t p = 0; p < taken; ++p)
        readEntry(bank, bank.presets[p], records + size_t(p) * size_t(stride), swap, valueCount, values,
                  checkOldChunkValue);
    return {true, current};
}

}  // namespace tapestrine
