// The bridge's saved state: the effect's own chunk behind a two-word trailer (chunk form), or,
// for an effect without chunks, every program's name and parameter values (program form). The
// blob's own fields are big-endian; the effect's chunk inside keeps its own layout.
//
// Chunk form:   effect chunk (n bytes) | 0x3000 | 0x3000
// Program form: P | N | N x (name[64], P x float) | 0x2001 | current program
//
// Callers: the bridge processor's state operations, on the host's thread (never the audio
// thread). Allocates.
#pragma once

#include "platform/vst/aeffect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tapestrine::bridge {

inline constexpr uint32_t kChunkFormTag = 0x3000;
inline constexpr uint32_t kProgramFormTag = 0x2001;
inline constexpr uint32_t kOldProgramFormTag = 0x2000;
inline constexpr size_t kProgramNameFieldSize = 64;
// The least state that is read at all: a trailer and four bytes before it.
inline constexpr size_t kMinimumStateSize = 12;
// The least effect chunk handed back to the effect: the host chunk's 8-byte head and the bank
// blob's 41-byte head, which the effect reads before it can check anything.
size_t minimumEffectChunkSize();

// The blob for effect's current state (8 zero bytes without an effect).
std::vector<uint8_t> writeBridgeState(AEffect* effect);

enum class StateForm { Rejected, Chunk, Programs };

struct AppliedState {
    StateForm form = StateForm::Rejected;
    VstInt32 currentProgram = 0;  // program form: the blob's current program
};

// Applies a blob to effect. Rejected (nothing reaches the effect): fewer than kMinimumStateSize
// bytes, no effect, an unknown tag, a chunk shorter than minimumEffectChunkSize(), negative
// counts. The program form applies only the records that lie wholly inside the blob, cut to the
// effect's counts.
AppliedState applyBridgeState(AEffect* effect, const uint8_t* data, size_t size);

}  // namespace tapestrine::bridge
