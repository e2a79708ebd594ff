// Files named by UTF-8 paths, and the steps of a save that never leaves a half-written file: a
// temporary file beside the target, written and flushed to the disk, then put in the target's place.
//
// Callers: the preset system's bank, preset and header files and the editor's MIDI settings file,
// on the GUI thread; the offline host's tools. Never the audio thread: everything here allocates
// and touches the disk. Windows goes through the wide API, so every name the dialogs hand over
// opens, whatever the system's code page.
#pragma once

#include <cstdio>
#include <string>

namespace tapestrine::os {

// fopen by a UTF-8 path; mode as for fopen. nullptr when the file cannot be opened so.
std::FILE* openFileUtf8(const std::string& path, const char* mode);

// A new, empty file in folder ("" for the current folder), opened for binary writing, whose name
// begins with prefix; its full path goes to path. nullptr when none can be created there.
std::FILE* createTemporaryFile(const std::string& folder, const std::string& prefix, std::string& path);

// Flushes the stream and waits until its data is on the disk. False when any of it failed.
bool flushToDisk(std::FILE* file);

// Puts the file source in the place of target in one step, replacing target when it exists (and
// keeping its permissions). Both must lie in the same folder. False, with nothing moved, on failure
// and when target exists but may not be written.
bool replaceFile(const std::string& source, const std::string& target);

bool removeFile(const std::string& path);

}  // namespace tapestrine::os
