// The MIDI controller map in the registry: the sub-key "MIDI" of the product key holds one 32-bit
// value per controller 1..119, named "MIDI CC - 001" .. "MIDI CC - 119", each the controller's entry.
//
// Callers: the effect's constructor (load) and destructor (save), on the host thread that creates
// or closes the instance. Both go through the registry seam and allocate; failures are silent.
#pragma once

#include <cstdint>
#include <string>

#include "effect/midi_cc_map.h"

namespace tapestrine::effect {

// "MIDI CC - " and the controller number in three digits.
std::u16string midiCcValueName(int32_t cc);

// A sub-key that does not exist yet is created and given the current map, and nothing is read.
// Otherwise each value of exactly 4 bytes sets its entry; a value that cannot be read leaves its
// entry as it was, and a value that is not a MIDI target (0..215, 217) or 218 loads as unassigned.
void loadMidiMap(MidiCcMap& map);

// Writes the 119 values into an existing sub-key; never creates it.
void saveMidiMap(const MidiCcMap& map);

}  // namespace tapestrine::effect
