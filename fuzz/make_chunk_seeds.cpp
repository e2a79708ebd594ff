// Writes a small seed corpus for the chunk reader fuzz target into the folder given: sound examples
// of each layout the readers take, small enough for the fuzzer's input length.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "preset/save_format.h"

using namespace tapestrine;

namespace {

using Bytes = std::vector<uint8_t>;

// Grows the buffer by four bytes and lets storeU32 from save_format.h encode v into them, so every
// word here has the byte layout that header writes.
void put(Bytes& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    storeU32(out.data() + at, v);
}

void putFloat(Bytes& out, float v) {
    const size_t at = out.size();
    out.resize(at + 4);
    storeF32(out.data() + at, v);
}

// The field is always kPresetNameSize bytes, zero-filled first; strncpy copies at most
// kPresetNameSize - 1 characters, so a longer name is cut and the last byte stays zero.
void putName(Bytes& out, const char* name) {
    char field[kPresetNameSize] = {};
    std::strncpy(field, name, sizeof field - 1);
    out.insert(out.end(), field, field + sizeof field);
}

// A bank blob with a name record and a few value records for two programs.
Bytes sparseBank() {
    // Records are built first because the header needs their count and total size.
    Bytes records;
    uint32_t count = 0;
    for (uint32_t preset : {3u, 200u}) {
        // Name record: tag 0, body size, program number, name field, then zero padding out to
        // kNameBodySize.
        put(records, 0);
        put(records, uint32_t(kNameBodySize));
        put(records, preset);
        putName(records, "Seed");
        records.resize(records.size() + kNameBodySize - kPresetNameSize, 0);
        ++count;
        // Parameters 0, 7 and 192 are kOnOff, kZoomDelay and kModeFB, all set to 0.5.
        for (uint32_t k : {0u, 7u, 192u}) {
            put(records, 1);
            put(records, uint32_t(kValueBodySize));
            put(records, preset);
            put(records, k);
            put(records, 0);
            put(records, 0);
            putFloat(records, 0.5f);
            put(records, 0);
            // count ends at 8: each of the two programs adds one name record and three value
            // records.
            ++count;
        }
    }
    // Value-initialised, so every field not set below is zero; currentPreset 3 is the first
    // program given records.
    PresetBlobHeader header{};
    header.uniqueId = kPresetUniqueId;
    header.kind = uint8_t(PresetBlobKind::kBankBlob);
    header.version = kPresetFormatVersion;
    header.numParams = uint32_t(kPresetValueCount);
    header.numRecords = count;
    header.currentPreset = 3;
    header.recordsSize = uint32_t(records.size());
    header.fixed13 = kPresetHeaderFixed13;
    // The header goes out as its in-memory bytes, kBlobHeaderSize of them.
    Bytes out(kBlobHeaderSize);
    std::memcpy(out.data(), &header, kBlobHeaderSize);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// Unique id, one kind byte, then `entries` times a name field followed by `values` floats of 0.25;
// main uses 0x21 with one entry of 16 values and 0x37 with 140 entries of one value.
Bytes oldLayout(uint8_t kind, int entries, int values) {
    Bytes out;
    put(out, kPresetUniqueId);
    out.push_back(kind);
    for (int e = 0; e < entries; ++e) {
        putName(out, "Old");
        for (int k = 0; k < values; ++k) putFloat(out, 0.25f);
    }
    return out;
}

// Version word, unique id, 2, 1 and four zero words, then two entries of a name field and eight
// floats of 0.5.
Bytes oldChunk() {
    Bytes out;
    put(out, kOldChunkVersion);
    put(out, kPresetUniqueId);
    put(out, 2);
    put(out, 1);
    for (int i = 0; i < 4; ++i) put(out, 0);
    for (int r = 0; r < 2; ++r) {
        putName(out, "Chunk");
        for (int k = 0; k < 8; ++k) putFloat(out, 0.5f);
    }
    return out;
}

bool write(const std::string& folder, const char* name, const Bytes& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // fclose runs even after a short write, and the result is true only if both the write and the
    // close succeed.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Exit code 2 means wrong arguments, 1 a failed write, 0 all six files written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    auto bank = std::make_unique<PresetBank>();
    bank->presets[0].setName("Preset");
    // Sized by presetBlobSize, then cut to the byte count writePresetBlob returns.
    Bytes preset(presetBlobSize());
    preset.resize(writePresetBlob(*bank, preset.data(), preset.size()));

    const Bytes blob = sparseBank();
    // A version word and the unique id ahead of the same bank blob.
    Bytes chunk;
    put(chunk, kPresetFormatVersion);
    put(chunk, kPresetUniqueId);
    chunk.insert(chunk.end(), blob.begin(), blob.end());

    // && stops at the first failed write, so the files after it are not written.
    const bool ok = write(folder, "bank_blob", blob) && write(folder, "host_chunk", chunk) &&
                    write(folder, "preset_blob", preset) && write(folder, "old_chunk", oldChunk()) &&
                    write(folder, "old_preset", oldLayout(0x21, 1, 16)) &&
                    write(folder, "old_bank", oldLayout(0x37, 140, 1));
    return ok ? 0 : 1;
}
