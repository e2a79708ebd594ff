// Saving a whole file so that a failure keeps the old one: the bytes go to a temporary file beside
// the target, which takes the target's place only once all of them are on the disk.
//
// Callers: tapestrine-render's chunk and audio file writers, on the tool's one thread. Allocates
// and touches the disk.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace tapestrine::host {

// Runs write on the temporary file's stream (opened for binary writing, at its start); write
// answers false when any of its output failed. On success the file at path is replaced in one step.
// On any failure the file at path is left as it was, the temporary file is removed, and reason
// says what went wrong. A path that names something other than a regular file is refused.
bool saveReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& reason);

}  // namespace tapestrine::host
