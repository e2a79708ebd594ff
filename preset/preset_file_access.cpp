// The file access functions. See preset_file_access.h.
#include "preset/preset_file_access.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/file_io.h"

namespace tapestrine::preset {

// openFile hands out this handle. A handle opened for writing sends its bytes to temporary, and
// closeFile moves them over target only while writeFailed stayed false.
class StoredFile {
public:
    std::FILE* stream = nullptr;
    bool forWriting = false;
    bool writeFailed = false;
    std::string target;     // writing: the file that is replaced on success
    std::string temporary;  // writing: where the bytes go until then
};

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A null folder or name counts as empty. A separator is added only after a non-empty folder that
// lacks one: "presets" and "a.vkb" give "presets/a.vkb", while "C:\p\" is kept as it is.
std::string joined(const char* folder, const char* fileName) {
    std::string path = folder ? folder : "";
    if (!path.empty() && !isSeparator(path.back())) path += '/';
    return path + (fileName ? fileName : "");
}

// The size of a file opened for reading, the stream left at its start; -1 when unknown or too big.
int32_t sizeOf(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(stream);
    // A size above INT32_MAX is refused so that it fits the int32_t answer; the stream is rewound
    // before answering.
    if (std::fseek(stream, 0, SEEK_SET) != 0 || size < 0 || size > long(INT32_MAX)) return -1;
    return int32_t(size);
}

}  // namespace

int32_t openFile(const char* fileName, const char* folder, StoredFile** file, bool forWriting) {
    *file = nullptr;
    if (!fileName || fileName[0] == '\0') return -1;
    auto opened = new StoredFile;
    opened->forWriting = forWriting;
    opened->target = joined(folder, fileName);
    int32_t size = 0;
    if (forWriting) {
        const std::string where = folder ? folder : "";
        // The temporary file is created from the target's folder and a prefix of the file name and
        // a dot; its path is stored in temporary for closeFile.
        opened->stream = os::createTemporaryFile(where, std::string(fileName) + ".", opened->temporary);
    } else {
        opened->stream = os::openFileUtf8(opened->target, "rb");
        if (opened->stream) size = sizeOf(opened->stream);
        // A file whose size cannot be read is closed and treated as not opened, so -1 never comes
        // with a live handle.
        if (opened->stream && size < 0) {
            std::fclose(opened->stream);
            opened->stream = nullptr;
        }
    }
    if (!opened->stream) {
        delete opened;
        return -1;
    }
    *file = opened;
    // Writing answers 0 because size stays at its start value.
    return size;
}

int32_t readFile(StoredFile* file, void* buffer, int32_t bytes) {
    if (!file || file->forWriting || !buffer || bytes <= 0) return 0;
    return int32_t(std::fread(buffer, 1, size_t(bytes), file->stream));
}

void writeFile(StoredFile* file, const void* buffer, int32_t bytes) {
    if (!file || !file->forWriting) return;
    // A negative count is caught before fwrite. A zero count with a null buffer passes. A failure
    // sticks, and later writes cannot clear it.
    if (bytes < 0 || (bytes > 0 && !buffer) || std::fwrite(buffer, 1, size_t(bytes), file->stream) != size_t(bytes))
        file->writeFailed = true;
}

bool closeFile(StoredFile* file) {
    if (!file) return false;
    bool done = true;
    if (file->forWriting) {
        // Flushing is skipped after a failed write. fclose always runs so the stream is released.
        // The target is replaced only when everything before succeeded; otherwise the temporary
        // file is deleted.
        done = !file->writeFailed && os::flushToDisk(file->stream);
        done = std::fclose(file->stream) == 0 && done;
        done = done && os::replaceFile(file->temporary, file->target);
        if (!done) os::removeFile(file->temporary);
    } else {
        // The result of closing a read stream is ignored; reading always answers true.
        std::fclose(file->stream);
    }
    delete file;
    return done;
}

bool splitPath(const char* path, char* fileName, char* folder) {
    if (!path || !fileName || !folder) return false;
    const char* last = nullptr;
    for (const char* c = path; *c; ++c)
        if (isSeparator(*c)) last = c;
    // A path ending in a separator has no file name and is refused.
    if (!last || last[1] == '\0') return false;
    // The folder length includes the separator, and both parts need room for a NUL. For
    // "C:/p/a.vkb", folder gets "C:/p/" (5) and fileName gets "a.vkb".
    const size_t folderLength = size_t(last - path) + 1;
    const size_t nameLength = std::strlen(last + 1);
    if (folderLength >= size_t(kPathBufferSize) || nameLength >= size_t(kPathBufferSize)) return false;
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    // nameLength + 1 copies the terminating NUL as well.
    std::memcpy(fileName, last + 1, nameLength + 1);
    return true;
}

}  // namespace tapestrine::preset
