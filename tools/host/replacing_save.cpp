// Whole-file saves through a temporary file. See replacing_save.h.
#include "tools/host/replacing_save.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/os/file_io.h"
#include "tools/host/input_file.h"

namespace tapestrine::host {

bool saveReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& reason) {
    // Renaming over a device or a pipe would replace it rather than write to it.
    struct stat existing {};
    // A failing stat, e.g. because no file exists yet, lets the save go on; only an existing
    // non-regular entry is refused.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        reason = kNotARegularFile;
        return false;
    }
    const size_t cut = path.find_last_of('/');
    // The folder keeps its trailing slash: "out/a.wav" splits into "out/" and "a.wav", and a path
    // without a slash uses an empty folder. A path ending in '/' has an empty name and fails
    // below.
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    std::string temporary;
    std::FILE* file = name.empty() ? nullptr : os::createTemporaryFile(folder, name + ".", temporary);
    if (!file) {
        reason = "cannot create a file in its folder";
        return false;
    }
    // errno is cleared so a write that fails without setting it reports "write failed". The file
    // is closed in every case, and the first failure's errno is the one reported.
    errno = 0;
    bool done = write(file) && os::flushToDisk(file);
    int failure = done ? 0 : errno;
    if (std::fclose(file) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done && !os::replaceFile(temporary, path)) {
        done = false;
        failure = errno;
    }
    if (!done) {
        os::removeFile(temporary);
        reason = failure != 0 ? std::strerror(failure) : "write failed";
    }
    return done;
}

}  // namespace tapestrine::host
