// Files the offline host reads: only regular files. A named pipe with no writer would block the
// tool for ever, a device or a folder would read as an endless or empty stream; all are refused
// before anything could wait on them.
//
// Callers: tapestrine-render's readers (chunk, bank, preset, audio, MIDI script) and tests, on their
// own thread. Allocates and touches the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tapestrine::host {

// The reason given for a path that names something other than a regular file, read or written.
inline constexpr const char* kNotARegularFile = "not a regular file";

// A regular file open for reading; the descriptor closes with the object.
class InputFile {
public:
    // Opens path without waiting for a writer and keeps it only when it is a regular file;
    // otherwise ok() is false and reason says why.
    InputFile(const std::string& path, std::string& reason);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool ok() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }
    uint64_t size() const { return size_; }

private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
};

// The whole regular file at path into out. False, with the reason, when it cannot be opened or
// read, is no regular file, or holds more than maxBytes.
bool readInputFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& reason);

}  // namespace tapestrine::host
