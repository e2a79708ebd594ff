// Chunk files: the plug-in's bytes exactly, nothing added. See chunk_file.h.
#include "tools/render/chunk_file.h"

#include <cstdio>
#include <fstream>

#include "tools/host/replacing_save.h"

namespace tapestrine::render {

bool readChunkFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot open chunk file '" + path + "'";
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxChunkFileBytes) {
        error = "chunk file '" + path + "' is empty or too large";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "cannot read chunk file '" + path + "'";
        return false;
    }
    return true;
}

bool writeChunkFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    const auto write = [&data](std::FILE* file) {
        return std::fwrite(data.data(), 1, data.size(), file) == data.size();
    };
    std::string reason;
    if (!host::saveReplacing(path, write, reason)) {
        error = "cannot write chunk file '" + path + "': " + reason;
        return false;
    }
    return true;
}

}  // namespace tapestrine::render
