// Internal to the POSIX services: starting a helper program (the shell's opener, a message window)
// that runs on its own while the caller goes on.
//
// Callers: the GUI thread, or the host's thread while it creates an effect; never the audio thread.
// Allocates (the argument copies and the waiting thread).
#pragma once

#include <string>
#include <vector>

namespace tapestrine::os::platform {

// Starts argv[0], looked up on PATH, with the rest as its arguments (no shell), standard input and
// output on /dev/null, and standard error too unless keepErrors. A small thread waits for the
// program so that it leaves no zombie (the host owns SIGCHLD). The posix_spawnp error code: 0 when
// started, ENOENT when there is no such program.
int spawnDetached(const std::vector<std::string>& argv, bool keepErrors = true);

}  // namespace tapestrine::os::platform
