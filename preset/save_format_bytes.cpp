// Byte reversal of single words and of the blob header.
#include "preset/save_format_bytes.h"

namespace tapestrine {

void swapBytes32(void* bytes) {
    uint8_t* b = static_cast<uint8_t*>(bytes);
    uint8_t t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
}

void swapPresetBlobHeader(PresetBlobHeader& header) {
    // The packed struct is handled as raw bytes: its words are unaligned.
    uint8_t* raw = reinterpret_cast<uint8_t*>(&header);
    for (size_t offset = offsetof(PresetBlobHeader, version); offset < sizeof header; offset += 4)
        swapBytes32(raw + offset);
}

}  // namespace tapestrine
