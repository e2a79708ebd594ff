// File-backed registry store for POSIX systems.
//
// Value file layout: the 4 bytes "TRV1", the type as a little-endian 32-bit number, then the value's
// bytes. A file that is too short or carries another mark reads as a missing value, so a damaged
// file never feeds garbage to a reader, and the next write replaces it.
#include "platform/os/registry_file_store.h"

#include "platform/os/registry_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tapestrine::os {

namespace {

constexpr char kMagic[4] = {'T', 'R', 'V', '1'};
constexpr size_t kHeaderBytes = 8;
// Far above anything the product stores; keeps a stray huge file from being read into memory.
constexpr off_t kMaxValueBytes = 64 * 1024 * 1024;
constexpr char kValueSuffix[] = ".val";
constexpr char kTempSuffix[] = ".tmpXXXXXX";

bool isDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isDirectory(path));
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!makeFolder(path.substr(0, slash))) return false;
    }
    return makeFolder(path);
}

// read() and write() may both move fewer bytes than asked or be interrupted: loop until every byte
// has moved; an error or end of file before that is a failure.
template <typename Byte, typename Transfer>
bool transferAll(int fd, Byte* p, size_t size, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size) {
    return transferAll(fd, static_cast<const uint8_t*>(data), size, ::write);
}

bool readAll(int fd, void* data, size_t size) {
    return transferAll(fd, static_cast<uint8_t*>(data), size, ::read);
}

void (*beforeRenameHook)() = nullptr;

}  // namespace

class FileRegistryStore::Key final : public RegistryKey {
public:
    Key(std::string folder, bool canRead, bool canWrite)
        : folder_(std::move(folder)), canRead_(canRead), canWrite_(canWrite) {}

    RegResult querySize(std::u16string_view name, uint32_t& size, RegType& type) override {
        return query(name, nullptr, size, type);
    }

    RegResult query(std::u16string_view name, void* buffer, uint32_t& size, RegType& type) override {
        if (!canRead_) return RegResult::Failed;
        // Without O_NONBLOCK a named pipe in a value's place would block the open until a writer
        // came, and instance creation with it; readValue then refuses anything but a regular file.
        const int fd = ::open(valuePath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return errno == ENOENT ? RegResult::NotFound : RegResult::Failed;
        const RegResult result = readValue(fd, buffer, size, type);
        ::close(fd);
        return result;
    }

    bool set(std::u16string_view name, RegType type, const void* bytes, uint32_t size) override {
        if (!canWrite_ || (size > 0 && !bytes)) return false;
        const std::string target = valuePath(name);
        std::string temp = folder_ + "/" + encodeName(name) + kTempSuffix;
        const int fd = ::mkstemp(temp.data());
        if (fd < 0) return false;
        uint8_t header[kHeaderBytes];
        std::memcpy(header, kMagic, 4);
        const uint32_t code = uint32_t(type);
        for (int i = 0; i < 4; ++i) header[4 + i] = uint8_t(code >> (8 * i));
        // The data must be on disk before the rename publishes it, or a crash could leave an empty file.
        bool ok = writeAll(fd, header, sizeof header) && writeAll(fd, bytes, size) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (ok && beforeRenameHook) beforeRenameHook();
        ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(temp.c_str());
        return ok;
    }

    bool deleteValue(std::u16string_view name) override { return canWrite_ && ::unlink(valuePath(name).c_str()) == 0; }

private:
    std::string valuePath(std::u16string_view name) const { return folder_ + "/" + encodeName(name) + kValueSuffix; }

    static RegResult readValue(int fd, void* buffer, uint32_t& size, RegType& type) {
        struct stat info;
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return RegResult::Failed;
        if (info.st_size < off_t(kHeaderBytes) || info.st_size > kMaxValueBytes) return RegResult::NotFound;
        uint8_t header[kHeaderBytes];
        if (!readAll(fd, header, sizeof header) || std::memcmp(header, kMagic, 4) != 0) return RegResult::NotFound;
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) code |= uint32_t(header[4 + i]) << (8 * i);
        const uint32_t valueBytes = uint32_t(info.st_size - off_t(kHeaderBytes));
        const uint32_t capacity = size;
        size = valueBytes;
        type = RegType(code);
        if (!buffer) return RegResult::Ok;
        if (capacity < valueBytes) return RegResult::MoreData;
        return readAll(fd, buffer, valueBytes) ? RegResult::Ok : RegResult::Failed;
    }

    std::string folder_;
    bool canRead_;
    bool canWrite_;
};

FileRegistryStore::FileRegistryStore(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string FileRegistryStore::defaultRoot() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // The base-directory convention says to ignore a relative XDG_CONFIG_HOME.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.config";
    }
    return base + "/tapestrine-registry";
}

std::string FileRegistryStore::encodeName(std::u16string_view name) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (char16_t c : name) {
        c = detail::foldAscii(c);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u'_') {
            out += char(c);
        } else {
            out += '%';
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

std::string FileRegistryStore::keyFolder(std::u16string_view path) const {
    if (root_.empty() || root_[0] != '/') return {};
    std::string folder = root_;
    for (std::u16string_view part : detail::splitKeyPath(path)) {
        folder += '/';
        folder += encodeName(part);
    }
    return folder;
}

std::unique_ptr<RegistryKey> FileRegistryStore::openKey(std::u16string_view path, RegAccess access) {
    std::string folder = keyFolder(path);
    if (!isDirectory(folder)) return nullptr;
    return std::make_unique<Key>(std::move(folder), access == RegAccess::Read, access == RegAccess::Write);
}

std::unique_ptr<RegistryKey> FileRegistryStore::createKey(std::u16string_view path) {
    std::string folder = keyFolder(path);
    if (folder.empty() || !makeFolders(folder)) return nullptr;
    return std::make_unique<Key>(std::move(folder), true, true);
}

void FileRegistryStore::setBeforeRenameHookForTesting(void (*hook)()) {
    beforeRenameHook = hook;
}

}  // namespace tapestrine::os
