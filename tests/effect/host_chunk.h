// What the effect hands the host for a save (effGetChunk): its bank's chunk, or its current
// program's, copied; empty when it hands none.
//
// Test code only; it allocates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vst/aeffect.h"

namespace effecttest {

inline std::vector<uint8_t> chunkOf(AEffect* e, bool program = false) {
    void* data = nullptr;
    const VstIntPtr size = e->dispatcher(e, effGetChunk, program ? 1 : 0, 0, &data, 0.0f);
    if (size <= 0 || !data) return {};
    return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace effecttest
