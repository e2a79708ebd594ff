// Writing and reading the bridge's saved state.
#include "aax/bridge_state_blob.h"

#include "preset/save_format_layout.h"

#include <algorithm>
#include <cstring>

namespace tapestrine::bridge {

namespace {
// Every dispatcher call made from this file passes 0.0f as the float argument.
VstIntPtr send(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
    return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
}

// Most significant byte first: 0x3000 is written as 00 00 30 00.
void putBig(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

uint32_t getBig(const uint8_t* at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

// memcpy carries the float's bit pattern into the integer without converting its value.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

bool hasChunks(const AEffect* e) {
    return (e->flags & effFlagsProgramChunks) != 0;
}

// Example: a 100-byte chunk gives a 108-byte blob, with the tag at offsets 100 and 104.
std::vector<uint8_t> writeChunkForm(AEffect* e) {
    void* data = nullptr;
    const VstIntPtr asked = send(e, effGetChunk, 0, 0, &data);
    const size_t room = asked > 0 ? size_t(asked) : 0;
    send(e, effGetProgram);
    data = nullptr;
    const VstIntPtr given = send(e, effGetChunk, 0, 0, &data);
    // Never more than the size asked for first, so a chunk that grew between the two calls
    // cannot overrun; the trailer follows what was copied.
    const size_t n = (data && given > 0) ? std::min(size_t(given), room) : 0;
    std::vector<uint8_t> blob(n + 8);
    if (n) std::memcpy(blob.data(), data, n);
    putBig(&blob[n], kChunkFormTag);
    putBig(&blob[n + 4], kChunkFormTag);
    return blob;
}

// Example: P = 2 and N = 3 give records of 64 + 8 = 72 bytes and a blob of 16 + 216 = 232 bytes,
// with the trailer at offset 224.
std::vector<uint8_t> writeProgramForm(AEffect* e) {
    const size_t params = size_t(std::max(e->numParams, 0));
    const size_t programs = size_t(std::max(e->numPrograms, 0));
    const size_t recordSize = kProgramNameFieldSize + 4 * params;
    std::vector<uint8_t> blob(16 + programs * recordSize);
    // The current program is taken before the loop switches programs, and it is restored once the
    // loop ends.
    const VstInt32 current = VstInt32(send(e, effGetProgram));
    putBig(&blob[0], uint32_t(params));
    putBig(&blob[4], uint32_t(programs));
    uint8_t* record = &blob[8];
    for (size_t i = 0; i < programs; ++i, record += recordSize) {
        send(e, effSetProgram, 0, VstIntPtr(i));
        // A generous scratch buffer: an effect that writes past 64 bytes writes into it, and the
        // blob keeps the first 64.
        char name[1024] = {};
        send(e, effGetProgramName, 0, 0, name);
        std::memcpy(record, name, kProgramNameFieldSize);
        for (size_t j = 0; j < params; ++j)
            putBig(record + kProgramNameFieldSize + 4 * j, floatBits(e->getParameter(e, VstInt32(j))));
    }
    send(e, effSetProgram, 0, current);
    // After the loop, record points just past the last record, which is where the 8-byte trailer
    // begins.
    putBig(record, kProgramFormTag);
    putBig(record + 4, uint32_t(current));
    return blob;
}

void applyPrograms(AEffect* e, const uint8_t* data, size_t size, int64_t params, int64_t programs) {
    const int64_t recordSize = int64_t(kProgramNameFieldSize) + 4 * params;
    // Example: 232 bytes with 72-byte records give (232 - 16) / 72 = 3 records.
    const int64_t available = (int64_t(size) - 16) / recordSize;  // whole records between head and trailer
    const int64_t applied = std::min({programs, available, int64_t(e->numPrograms)});
    const int64_t values = std::min(params, int64_t(e->numParams));
    const uint8_t* record = data + 8;
    for (int64_t i = 0; i < applied; ++i, record += recordSize) {
        send(e, effSetProgram, 0, VstIntPtr(i));
        char name[kProgramNameFieldSize];
        std::memcpy(name, record, sizeof name);
        // The last byte is forced to NUL, so the effect receives at most 63 characters even when
        // the stored field has no terminator.
        name[sizeof name - 1] = '\0';
        send(e, effSetProgramName, 0, 0, name);
        for (int64_t j = 0; j < values; ++j)
            e->setParameter(e, VstInt32(j), bitsFloat(getBig(record + kProgramNameFieldSize + 4 * j)));
    }
}
}  // namespace

size_t minimumEffectChunkSize() {
    return kHostChunkHeadSize + kBlobHeaderSize;
}

std::vector<uint8_t> writeBridgeState(AEffect* effect) {
    if (!effect) return std::vector<uint8_t>(8, 0);
    return hasChunks(effect) ? writeChunkForm(effect) : writeProgramForm(effect);
}

AppliedState applyBridgeState(AEffect* effect, const uint8_t* data, size_t size) {
    AppliedState result;
    // Each rejection returns the default result, so form is Rejected and currentProgram is 0.
    if (!effect || !data || size < kMinimumStateSize) return result;
    const uint32_t tag = getBig(data + size - 8);
    if (tag != kChunkFormTag && tag != kProgramFormTag && tag != kOldProgramFormTag) return result;

    // A chunk-form blob offered to an effect without chunks does not stop here; it falls through
    // to the program reading below.
    if (tag == kChunkFormTag && hasChunks(effect)) {
        const size_t chunkSize = size - 8;
        if (chunkSize < minimumEffectChunkSize()) return result;
        // The effect's answer is not looked at: a refused chunk leaves it unchanged.
        send(effect, effSetChunk, 0, VstIntPtr(chunkSize), const_cast<uint8_t*>(data));
        result.form = StateForm::Chunk;
        return result;
    }

    // The counts are read as signed 32-bit values, so a count with its top bit set becomes
    // negative and is rejected.
    const int64_t params = int32_t(getBig(data));
    const int64_t programs = int32_t(getBig(data + 4));
    if (params < 0 || programs < 0) return result;
    result.form = StateForm::Programs;
    // The trailer's program number is only reported; after applyPrograms the effect stays on the
    // last program it applied.
    result.currentProgram = VstInt32(getBig(data + size - 4));
    // Blobs of 12 to 15 bytes pass the checks as program form but carry no records.
    if (size >= 16) applyPrograms(effect, data, size, params, programs);
    return result;
}

}  // namespace tapestrine::bridge
