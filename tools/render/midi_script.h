// MIDI scripts for tapestrine-render: a small text file of timed MIDI messages.
//
//   # a comment; blank lines are skipped
//   FRAME cc CHANNEL CONTROLLER VALUE   a control change: channel 1..16, controller and value 0..127
//   FRAME STATUS DATA1 DATA2            any three bytes (0..255)
//
// Numbers are decimal or 0x hexadecimal; FRAME counts from the first frame of the render.
// Callers: tapestrine-render and its tests. Allocates.
#pragma once

#include <string>
#include <vector>

#include "tools/host/midi_schedule.h"

namespace tapestrine::render {

// False with "line N: reason" in error for the first line that is not one of the forms above.
bool parseMidiScript(const std::string& text, std::vector<host::TimedMidi>& out, std::string& error);

// Reads and parses the file; error names the file when it cannot be read.
bool readMidiScript(const std::string& path, std::vector<host::TimedMidi>& out, std::string& error);

}  // namespace tapestrine::render
