// Test helpers for the save format: a bank with a distinct name and value in every slot, a builder
// for hand-made blobs, an independent byte-order reverser, and field readers at byte offsets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "preset/preset_types.h"

namespace blobtest {

using namespace tapestrine;

using Bytes = std::vector<uint8_t>;

// Names "Prog <p>", values ((p * 7 + k) % 97) / 97 in 0..1 (ZoomDel and ModeFB in their own
// ranges), template "*init" with 0.25 everywhere, current program 42.
std::unique_ptr<PresetBank> makeBank();
// Every slot different from makeBank's: names "Other <p>", values 0.75, current program 3.
std::unique_ptr<PresetBank> makeOtherBank();

bool sameBank(const PresetBank& a, const PresetBank& b);
bool samePreset(const Preset& a, const Preset& b);
std::string nameOf(const Preset& preset);  // up to the first NUL within 24 bytes

Bytes writeBank(const PresetBank& bank);
Bytes writePreset(const PresetBank& bank);

uint32_t u32At(const Bytes& bytes, size_t offset);
float f32At(const Bytes& bytes, size_t offset);
void putU32(Bytes& bytes, size_t offset, uint32_t value);

// Reverses every multi-byte field of a bank, preset or MIDI map blob (or of a host chunk when
// `hostChunk` is set), as a machine of the other byte order would have written it. Walks the
// records with its own reading of the layout; names and reserved name bytes stay as they are.
Bytes reverseBlob(const Bytes& blob, bool hostChunk = false);

// Hand-made blob: the header as a writer makes it, numRecords and recordsSize counted from the
// records added unless overridden in finish().
class BlobBuilder {
public:
    explicit BlobBuilder(uint8_t kind, uint32_t currentPreset = 0);
    BlobBuilder& name(uint32_t preset, const char* text);
    BlobBuilder& value(uint32_t preset, uint32_t parameter, float v);
    BlobBuilder& record(uint32_t type, int32_t bodySize, uint32_t preset, const Bytes& body);
    Bytes finish() const;
    uint32_t recordCount() const { return count_; }

private:
    Bytes header_;
    Bytes records_;
    uint32_t count_ = 0;
};

// Old host chunk: head with `count` programs and current program, records of name + values.
Bytes oldChunk(int32_t count, uint32_t current, int32_t valuesPerRecord, int32_t recordsWritten,
               float (*valueOf)(int32_t record, int32_t k));

// Host chunk: the 8-byte head (version, ID) in front of a blob.
Bytes hostChunk(const Bytes& blob, uint32_t version = 0x02000000u);

}  // namespace blobtest
