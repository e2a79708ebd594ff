// Host chunk head: building it in front of a bank blob, recognising it and its byte order.
#include "preset/save_format_chunk.h"

#include <cstring>

#include "preset/save_format_bytes.h"
#include "preset/save_format_old.h"
#include "preset/save_format_writers.h"

namespace tapestrine {

size_t buildHostChunk(const PresetBank& bank, uint8_t* buffer, size_t capacity, const ParameterSet& stored) {
    // The size check uses the blob size for `stored`. A buffer too small for the whole chunk is
    // therefore refused before any byte is cleared or written.
    if (buffer == nullptr || capacity < kHostChunkHeadSize + bankBlobSize(stored)) return 0;
    // Every byte the head and the bank writer leave unset, up to `capacity`, reads as zero.
    std::memset(buffer, 0, capacity);
    storeU32(buffer, kPresetFormatVersion);
    storeU32(buffer + 4, kPresetUniqueId);
    const size_t blobSize = writeBankBlob(bank, buffer + kHostChunkHeadSize, capacity - kHostChunkHeadSize, stored);
    // A failing bank writer answers 0, so the caller gets 0 rather than a chunk that holds only
    // the head.
    return blobSize == 0 ? 0 : kHostChunkHeadSize + blobSize;
}

BlobLoadResult applyHostChunk(PresetBank& bank, const void* data, int32_t byteSize,
                              const ParameterSet& oldLayoutValues) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || byteSize < int32_t(kHostChunkHeadSize)) return {};
    const uint32_t id = loadU32(bytes + 4, false);
    bool swap;
    // The ID is loaded in machine order. Whether it matches as written or reversed decides `swap`
    // for every later word, the version included.
    if (id == kPresetUniqueId) {
        swap = false;
    } else if (id == reverseU32(kPresetUniqueId)) {
        swap = true;
    } else {
        return {};
    }
    const uint32_t version = loadU32(bytes, swap);
    // The old reader is handed the whole chunk, its own 32-byte head included, and reads that head
    // itself.
    if (version == kOldChunkVersion) return readOldHostChunk(bank, bytes, byteSize, swap, oldLayoutValues);
    if (version != kPresetFormatVersion) return {};

    // `byteSize` is at least 8 here, so the conversion and the subtractions below cannot wrap.
    const size_t size = size_t(byteSize);
    PresetBlobHeader header;
    if (!readBlobHeader(bytes + kHostChunkHeadSize, size - kHostChunkHeadSize, swap, header)) return {};
    // The inner blob is written together with the head: same ID in the same order.
    if (header.uniqueId != id) return {};
    // The records begin behind both heads: 8 + 41 = 49 bytes into the chunk.
    const size_t blobStart = kHostChunkHeadSize + kBlobHeaderSize;
    return readBankRecords(bank, header, bytes + blobStart, size - blobStart, swap);
}

}  // namespace tapestrine
