// Value checks of the save format and their lines on standard error.
//
// Called by the blob writers and readers and by the old host chunk reader, on the thread that runs
// them (never the audio thread). Each message is formatted into a stack buffer and written with one
// call; nothing is allocated.
#pragma once

#include <cstdint>

namespace tapestrine {

// The operation that checks a value: picks the message texts and the preset's integer format.
enum class ValueCheck : uint8_t { kSaveBank, kLoadBank, kSavePreset, kLoadPreset };

// A NaN, an infinity (with the NaN text) or a value below 0.0 is reported (texts of `check`, then
// the preset's name up to its first NUL within its 24 bytes, then a line feed) and replaced by
// 0.0; any other value, -0.0 and values above 1.0 included, is returned unchanged (the readers
// then limit it to its parameter's range).
float checkPresetValue(ValueCheck check, float value, int32_t parameter, int32_t preset, const char* presetName);

// MIDI map writer: a NaN, or a value below 0.0 or above 1.0, is reported and replaced by 1.0.
float checkMidiValue(float value, int32_t parameter);

// Old host chunk reader: a NaN, an infinity (with the NaN text) or a value below 0.0 is reported
// and replaced by 0.0.
float checkOldChunkValue(float value, int32_t parameter);

}  // namespace tapestrine
