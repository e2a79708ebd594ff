// The file access functions of the preset system: bank, preset and header files here, and the
// effect editor's MIDI settings file.
//
// A file is named by its folder and its name, joined; the process's current folder is never
// changed. Reading opens the file read-only, so read-only files load. Writing never leaves a
// half-written file behind: openFile creates a temporary file beside the target, writeFile writes
// there, and closeFile puts it in the target's place only when every byte was written and flushed
// to the disk; otherwise the target stays as it was and the temporary file is removed.
//
// Callers: the editor base's dialogs, the effect editor's MIDI settings dialogs and the tools, on
// the GUI thread (or the tool's own). Paths are UTF-8. Allocates and touches the disk.
#pragma once

#include <cstdint>

namespace tapestrine::preset {

// Folder and file-name buffers: 256 characters and a NUL.
constexpr int32_t kPathBufferSize = 257;

class StoredFile;

// Opens fileName in folder (a folder without its trailing separator is joined with one). Reading:
// answers the file's size in bytes. Writing: creates the temporary file and answers 0. Answers -1,
// with *file null, when the file cannot be opened or is larger than 2 GB. file must not be null.
int32_t openFile(const char* fileName, const char* folder, StoredFile** file, bool forWriting);

// Reads up to bytes bytes into buffer; answers how many were read (fewer at the end of the file).
// Nothing, 0, for a null file, a file opened for writing or a negative count.
int32_t readFile(StoredFile* file, void* buffer, int32_t bytes);

// Writes bytes bytes; a failure (also a negative count or a null buffer) is remembered, so that
// closeFile keeps the old target. Nothing for a null file or a file opened for reading.
void writeFile(StoredFile* file, const void* buffer, int32_t bytes);

// Closes the file and releases it. A file opened for writing takes the target's place now, when
// everything was written; answers whether it did (true for a file opened for reading). Nothing,
// false, for a null file.
bool closeFile(StoredFile* file);

// Splits a full path at its last separator ('\\' or '/'): fileName gets the text behind it, folder
// the text up to and including it; each buffer holds kPathBufferSize bytes. Answers false, and
// leaves both buffers untouched, when the path holds no separator, ends in one, or a part does not
// fit its buffer.
bool splitPath(const char* path, char* fileName, char* folder);

}  // namespace tapestrine::preset
