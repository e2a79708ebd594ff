// Files on POSIX systems: paths are bytes, so UTF-8 passes through unchanged. See file_io.h.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/os/file_io.h"

namespace tapestrine::os {

std::FILE* openFileUtf8(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* createTemporaryFile(const std::string& folder, const std::string& prefix, std::string& path) {
    std::string name = folder.empty() ? std::string("./") : folder;
    if (name.back() != '/') name += '/';
    name += prefix + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return nullptr;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(name.c_str());
        return nullptr;
    }
    path = name;
    return file;
}

bool flushToDisk(std::FILE* file) {
    return file && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

bool replaceFile(const std::string& source, const std::string& target) {
    // The temporary file was created private to its owner: the file it replaces keeps its own
    // permissions, and a new file gets the usual ones.
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A file that may not be written is not replaced either.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0644;
    ::chmod(source.c_str(), mode);
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

}  // namespace tapestrine::os
