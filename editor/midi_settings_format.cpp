// The MIDI settings file's head (see midi_settings_format.h).
#include "editor/midi_settings_format.h"

#include "preset/preset_types.h"

namespace tapestrine::editor {

// Byte i takes bits 8i..8i+7 of kPresetUniqueId, so the lowest byte comes first whatever the
// machine's own byte order.
void midiSettingsIdBytes(uint8_t (&bytes)[4]) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(kPresetUniqueId >> (8 * i));
}

MidiSettingsHead checkMidiSettingsHead(const uint8_t* head) {
    uint8_t id[4];
    midiSettingsIdBytes(id);
    // The ID is tested before the version, so a head whose ID differs reports WrongId even when
    // byte 4 equals kMidiSettingsVersion.
    for (int i = 0; i < 4; ++i)
        if (head[i] != id[i]) return MidiSettingsHead::WrongId;
    return head[4] == kMidiSettingsVersion ? MidiSettingsHead::Accepted : MidiSettingsHead::WrongVersion;
}

}  // namespace tapestrine::editor
