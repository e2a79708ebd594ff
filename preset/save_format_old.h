// Readers of the older layouts without records: the old bank and old preset (files, registry
// values) and the old host chunk.
//
// Called by the stored-data loaders on the GUI thread and by the host chunk reader on the host's
// thread. They allocate nothing and never modify the given data: foreign words are reversed as they
// are loaded. Each checks that every entry it will read lies inside the bytes given before it
// changes anything; a refused layout leaves the bank exactly as it was. The caller selects
// `presetToSelect` afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preset/preset_types.h"
#include "preset/save_format_layout.h"
#include "preset/save_format_readers.h"

namespace tapestrine {

// Old bank entries (the bytes behind the 5-byte head): `presetCount` entries of name[24] and
// `valueCount` floats. The first min(presetCount, 259) programs are reset to the template, named and
// given the first min(valueCount, kPresetValueCount) values that `values` names; NaN and negative values become
// 0.0 without a message. Refused for a count of 0 or less, a negative value count, or entries beyond
// `size`. Selects program 0.
BlobLoadResult readOldBank(PresetBank& bank, const uint8_t* entries, size_t size, bool swap, int32_t presetCount,
                           int32_t valueCount, const ParameterSet& values = allParameters());

// Old preset entry (the bytes behind the 5-byte head) into the current program, which is reset to
// the template first. Same value rules as the old bank. Selects the current program.
BlobLoadResult readOldPreset(PresetBank& bank, const uint8_t* entry, size_t size, bool swap, int32_t valueCount,
                             const ParameterSet& values = allParameters());

// Old host chunk of `byteSize` bytes (the whole chunk, its 32-byte head included; the caller has
// checked the version and the unique ID and tells the byte order). The value count per record
// follows from the size and the stored program count. Refused when the chunk is shorter than its
// head, the program count is 0 or less, a record has no room for its name, or the records read lie
// beyond byteSize. NaN and negative values are reported on standard error and stored as 0.0.
// Selects the stored current program, or 0 when it lies outside 0..258.
BlobLoadResult readOldHostChunk(PresetBank& bank, const uint8_t* data, int32_t byteSize, bool swap,
                                const ParameterSet& values = allParameters());

}  // namespace tapestrine
