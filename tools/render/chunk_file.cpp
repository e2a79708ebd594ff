// Chunk files: the plug-in's bytes exactly, nothing added. See chunk_file.h.
#include "tools/render/chunk_file.h"

#include <cstdio>

#include "tools/host/input_file.h"
#include "tools/host/replacing_save.h"

namespace tapestrine::render {

bool readChunkFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::string reason;
    // kMaxChunkFileBytes is handed to the reader as its size limit.
    if (!host::readInputFile(path, kMaxChunkFileBytes, out, reason)) {
        error = "cannot read chunk file '" + path + "': " + reason;
        return false;
    }
    // An empty file is refused here, since setChunk would refuse empty data anyway.
    if (out.empty()) {
        error = "chunk file '" + path + "' is empty";
        return false;
    }
    return true;
}

bool writeChunkFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    const auto write = [&data](std::FILE* file) {
        // Success means fwrite reported every byte; an empty vector writes nothing and counts as
        // success.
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
