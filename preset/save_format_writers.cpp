// Blob writers: count first, then fill the caller's buffer front to back.
#include "preset/save_format_writers.h"

#include <cmath>
#include <cstring>

#include "preset/save_format_bytes.h"
#include "preset/save_format_messages.h"

namespace tapestrine {

namespace {

void writeHeader(uint8_t* out, PresetBlobKind kind, size_t numRecords, uint32_t currentPreset, size_t recordsSize) {
    // Zero-initialised, so any field not set below is written as zero. memcpy writes it in machine
    // byte order.
    PresetBlobHeader header{};
    header.uniqueId = kPresetUniqueId;
    header.kind = uint8_t(kind);
    header.version = kPresetFormatVersion;
    header.numParams = uint32_t(kPresetValueCount);
    header.numRecords = uint32_t(numRecords);
    header.currentPreset = currentPreset;
    header.recordsSize = uint32_t(recordsSize);
    header.fixed13 = kPresetHeaderFixed13;
    std::memcpy(out, &header, sizeof header);
}

uint8_t* writeRecordHead(uint8_t* p, PresetRecordType type, size_t bodySize, uint32_t presetIndex) {
    storeU32(p + kRecordTypeOffset, uint32_t(type));
    storeU32(p + kRecordBodySizeOffset, uint32_t(bodySize));
    storeU32(p + kRecordPresetOffset, presetIndex);
    return p + kRecordHeadSize;
}

uint8_t* writeNameRecord(uint8_t* p, uint32_t presetIndex, const char* name) {
    uint8_t* body = writeRecordHead(p, PresetRecordType::kPresetNameRecord, kNameBodySize, presetIndex);
    // Zeroing first means every body byte after the kPresetNameSize name bytes is written as zero.
    std::memset(body, 0, kNameBodySize);
    std::memcpy(body, name, size_t(kPresetNameSize));
    return body + kNameBodySize;
}

// Value and MIDI assignment records share one body shape: parameter, 0, 0, a float, a last word.
uint8_t* writeValueShapedRecord(uint8_t* p, PresetRecordType type, uint32_t presetIndex, int32_t parameter, float value,
                                float lastWord) {
    uint8_t* body = writeRecordHead(p, type, kValueBodySize, presetIndex);
    // The words not stored below stay zero from this memset, giving the shared shape's zero words.
    std::memset(body, 0, kValueBodySize);
    storeU32(body, uint32_t(parameter));
    storeF32(body + kValueFieldOffset, value);
    storeF32(body + kChannelFieldOffset, lastWord);
    return body + kValueBodySize;
}

// Writes the name record first, then one value record per stored parameter in rising index order.
// reportedPreset only labels error reports, and it differs from presetIndex when a preset blob is
// written as index 0.
uint8_t* writeProgram(uint8_t* p, const Preset& preset, uint32_t presetIndex, const ParameterSet& stored,
                      ValueCheck check, int32_t reportedPreset) {
    p = writeNameRecord(p, presetIndex, preset.name);
    for (int32_t k = 0; k < kPresetValueCount; ++k) {
        if (!stored.test(size_t(k))) continue;
        const float value = checkPresetValue(check, preset.values[k], k, reportedPreset, preset.name);
        p = writeValueShapedRecord(p, PresetRecordType::kPresetValueRecord, presetIndex, k, value, 0.0f);
    }
    return p;
}

}  // namespace

// With n stored parameters: the header plus, for each of kNumPresets programs, one name record and
// n value records. This must match the record count writeBankBlob puts in the header.
size_t bankBlobSize(const ParameterSet& stored) {
    return kBlobHeaderSize + size_t(kNumPresets) * (kNameRecordSize + stored.count() * kValueRecordSize);
}

size_t presetBlobSize(const ParameterSet& stored) {
    return kBlobHeaderSize + kNameRecordSize + stored.count() * kValueRecordSize;
}

size_t midiMapBlobSize(const ParameterSet& stored) {
    return kBlobHeaderSize + stored.count() * kMidiRecordSize;
}

size_t writeBankBlob(const PresetBank& bank, uint8_t* out, size_t capacity, const ParameterSet& stored) {
    const size_t size = bankBlobSize(stored);
    if (out == nullptr || capacity < size) return 0;
    // numRecords counts, for every program, one name record plus one record per stored parameter.
    writeHeader(out, PresetBlobKind::kBankBlob, size_t(kNumPresets) * (1 + stored.count()),
                uint32_t(bank.currentPresetIndex), size - kBlobHeaderSize);
    uint8_t* p = out + kBlobHeaderSize;
    for (int32_t preset = 0; preset < kNumPresets; ++preset)
        p = writeProgram(p, bank.presets[preset], uint32_t(preset), stored, ValueCheck::kSaveBank, preset);
    return size;
}

size_t writePresetBlob(const PresetBank& bank, uint8_t* out, size_t capacity, const ParameterSet& stored) {
    const int32_t current = bank.currentPresetIndex;
    const size_t size = presetBlobSize(stored);
    if (out == nullptr || capacity < size || current < 0 || current >= kNumPresets) return 0;
    // The program is written as index 0 with currentPreset 0. readPresetRecords ignores both and
    // loads into whichever program is current at load time.
    writeHeader(out, PresetBlobKind::kPresetBlob, 1 + stored.count(), 0, size - kBlobHeaderSize);
    writeProgram(out + kBlobHeaderSize, bank.presets[current], 0, stored, ValueCheck::kSavePreset, current);
    return size;
}

size_t writeMidiMapBlob(const float* ccValues, float channelValue, uint8_t* out, size_t capacity,
                        const ParameterSet& stored) {
    const size_t size = midiMapBlobSize(stored);
    if (ccValues == nullptr || out == nullptr || capacity < size) return 0;
    writeHeader(out, PresetBlobKind::kMidiMapBlob, stored.count(), 0, size - kBlobHeaderSize);
    // The channel is kept within 0 to 1. NaN or a negative value becomes 1.0, a value above 1 is
    // cut to 1.0, and 0.4 stays 0.4.
    float channel = (std::isnan(channelValue) || channelValue < 0.0f) ? 1.0f : channelValue;
    if (channel > 1.0f) channel = 1.0f;
    uint8_t* p = out + kBlobHeaderSize;
    for (int32_t k = 0; k < kPresetValueCount; ++k) {
        if (!stored.test(size_t(k))) continue;
        // ccValues[k] is read for every stored k, so the array must hold kPresetValueCount floats.
        p = writeValueShapedRecord(p, PresetRecordType::kMidiAssignRecord, 0, k, checkMidiValue(ccValues[k], k),
                                   channel);
    }
    return size;
}

}  // namespace tapestrine
