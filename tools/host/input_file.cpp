// Regular input files. See input_file.h.
#include "tools/host/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tapestrine::host {

InputFile::InputFile(const std::string& path, std::string& reason) {
    // Non-blocking, so that opening a pipe returns at once; the type is then read from the open
    // descriptor itself, leaving no moment in which the path could be swapped for another file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = kNotARegularFile;
    } else if (const int flags = ::fcntl(descriptor, F_GETFL);
               flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        reason = std::strerror(errno);
    } else {
        descriptor_ = descriptor;
        size_ = static_cast<uint64_t>(info.st_size);
        return;
    }
    ::close(descriptor);
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool readInputFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& reason) {
    const InputFile file(path, reason);
    if (!file.ok()) return false;
    if (file.size() > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out.resize(static_cast<size_t>(file.size()));
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(file.descriptor(), out.data() + done, out.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            return false;
        }
        if (got == 0) break;  // the file shrank since it was opened
        done += static_cast<size_t>(got);
    }
    out.resize(done);
    return true;
}

}  // namespace tapestrine::host
