// Writers of the bank, preset and MIDI map blobs, in the machine's own byte order.
//
// Called by the editor base's save operations (files, registry defaults, memories) on the GUI
// thread and by the host chunk builder on the host's thread. They write into a buffer the caller
// provides and allocate nothing; the bank is only read. A NaN or negative value is reported on
// standard error and written as 0.0 (the bank keeps it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "preset/preset_types.h"
#include "preset/save_format_layout.h"

namespace tapestrine {

// Exact byte sizes of the blobs when the parameters in `stored` are written.
size_t bankBlobSize(const ParameterSet& stored = allParameters());
size_t presetBlobSize(const ParameterSet& stored = allParameters());
size_t midiMapBlobSize(const ParameterSet& stored = allParameters());

// Each writer answers the number of bytes written, or 0 (and writes nothing) when `out` is null or
// smaller than the blob.

// All 259 programs: per program its name record, then one value record per stored parameter.
size_t writeBankBlob(const PresetBank& bank, uint8_t* out, size_t capacity,
                     const ParameterSet& stored = allParameters());

// The current program alone; also 0 when the current index lies outside the bank.
size_t writePresetBlob(const PresetBank& bank, uint8_t* out, size_t capacity,
                       const ParameterSet& stored = allParameters());

// One assignment record per stored parameter. `ccValues` holds the effect's read-backs of indices
// kNumParams onwards (kPresetValueCount floats); `channelValue` its read-back of index 441.
size_t writeMidiMapBlob(const float* ccValues, float channelValue, uint8_t* out, size_t capacity,
                        const ParameterSet& stored = allParameters());

}  // namespace tapestrine
