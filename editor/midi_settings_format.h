// The MIDI settings file: the effect's controller assignments for controllers 0-119, 125 bytes.
//
//   offset 0, 4 bytes   the unique ID "V417" as a little-endian 32-bit number ('7' '1' '4' 'V')
//   offset 4, 1 byte    the version, 11
//   offset 5, 120 bytes one entry per controller 0-119: the ParameterIndex it drives, kTapPad for
//                       the tap pad, kEndMIDIparameters for none
//
// Controllers 120-126 are not stored. The dialogs call the type "VEK417TQ MIDI setings" with the
// extension "vkm". Constants and one pure check: any thread, no allocation.
#pragma once

#include <cstdint>

namespace tapestrine::editor {

constexpr int32_t kMidiSettingsHeadSize = 5;
constexpr int32_t kMidiSettingsEntryCount = 120;
constexpr int32_t kMidiSettingsFileSize = kMidiSettingsHeadSize + kMidiSettingsEntryCount;
constexpr uint8_t kMidiSettingsVersion = 11;
constexpr char kMidiSettingsFileType[] = "VEK417TQ MIDI setings";
constexpr char kMidiSettingsExtension[] = "vkm";

// The head's first four bytes: the unique ID in little-endian order.
void midiSettingsIdBytes(uint8_t (&bytes)[4]);

enum class MidiSettingsHead {
    Accepted,
    WrongId,       // "Invalid file format!"
    WrongVersion,  // "Not a midi settings file!"
};

// The verdict on the first kMidiSettingsHeadSize bytes of a file (head holds at least that many).
MidiSettingsHead checkMidiSettingsHead(const uint8_t* head);

}  // namespace tapestrine::editor
