// Whole-file byte I/O for plug-in chunks saved and restored by tapestrine-render.
//
// Callers: tapestrine-render and tests, on their own thread. Allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tapestrine::render {

// Files larger than this are refused: no plug-in state is that big, and reading it would only
// hand a broken file to the plug-in.
constexpr uint64_t kMaxChunkFileBytes = uint64_t{256} * 1024 * 1024;

bool readChunkFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);
// Replaces the file at path with data; on failure the old file stays as it was.
bool writeChunkFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error);

}  // namespace tapestrine::render
