// Byte access for the save format: unaligned loads and stores through memcpy, and byte reversal for
// blobs and chunks written on a machine of the other byte order.
//
// Called by the save-format readers and writers and by the host chunk code, on whatever thread runs
// them (the host's thread for chunks, the editor's GUI thread for files and registry values).
// Allocates nothing. The readers never modify the data they are given: they load a field and
// reverse the local copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "preset/preset_types.h"

namespace tapestrine {

// Reverses four bytes in place: b0 b1 b2 b3 becomes b3 b2 b1 b0.
void swapBytes32(void* bytes);

// Reverses the nine words behind `kind`; `uniqueId` and `kind` stay as they are.
void swapPresetBlobHeader(PresetBlobHeader& header);

inline uint32_t reverseU32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// Word at p (any alignment), reversed when the data is foreign.
inline uint32_t loadU32(const uint8_t* p, bool swap) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return swap ? reverseU32(v) : v;
}

inline int32_t loadI32(const uint8_t* p, bool swap) {
    return int32_t(loadU32(p, swap));
}

inline float loadF32(const uint8_t* p, bool swap) {
    const uint32_t bits = loadU32(p, swap);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Writers always use the machine's own order.
inline void storeU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

inline void storeF32(uint8_t* p, float v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace tapestrine
