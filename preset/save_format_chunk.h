// The host chunk: the whole bank behind an 8-byte head (format version, unique ID), handed to the
// host by getChunk and taken back by setChunk; the older chunk layout is still read.
//
// Called by the effect's preset base on the host's thread (effGetChunk / effSetChunk). Neither
// function allocates: the chunk is built in the effect's own buffer, and a chunk from the host is
// read where it lies, never written to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preset/preset_types.h"
#include "preset/save_format_layout.h"
#include "preset/save_format_readers.h"

namespace tapestrine {

// Clears all `capacity` bytes of `buffer`, then writes the head (version 0x02000000 and the unique
// ID, machine order) and the bank blob behind it. Answers the chunk size (kHostChunkCapacity with
// every parameter stored), or 0 when the buffer is missing or too small.
size_t buildHostChunk(const PresetBank& bank, uint8_t* buffer, size_t capacity,
                      const ParameterSet& stored = allParameters());

// Reads a chunk of `byteSize` bytes from the host. The second word must be the unique ID in either
// byte order; a first word of 0x01000000 is the old chunk layout, 0x02000000 a head followed by a
// bank blob that carries the unique ID in the same order. The whole chunk is checked before the
// bank changes; a refused chunk leaves the bank as it was (setChunk answers -1 then). When accepted,
// the caller selects `presetToSelect` (setChunk answers 0). `oldLayoutValues` names the values the
// old chunk layout provides.
BlobLoadResult applyHostChunk(PresetBank& bank, const void* data, int32_t byteSize,
                              const ParameterSet& oldLayoutValues = allParameters());

}  // namespace tapestrine
