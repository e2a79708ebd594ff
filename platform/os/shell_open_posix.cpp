// Shell-open on Linux through xdg-open, started without a shell so the target is one argument and
// never interpreted.
#include "platform/os/platform_services.h"
#include "platform/os/shell_open.h"
#include "platform/os/utf16.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace tapestrine::os::platform {

namespace {
// The child must be waited for, or it stays a zombie in the host's process table; the host owns
// SIGCHLD, so a small thread does the wait.
void reapLater(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (...) {
        // No thread: the child becomes a zombie until the host exits, which is harmless.
    }
}
}  // namespace

intptr_t shellOpen(void*, std::u16string_view target) {
    const std::string utf8 = utf16ToUtf8(target);
    if (utf8.empty()) return kShellOpenFileNotFound;
    struct stat info;
    if (utf8.find("://") == std::string::npos && ::stat(utf8.c_str(), &info) != 0) return kShellOpenFileNotFound;

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return kShellOpenOutOfResources;
    // xdg-open and the programs it starts chatter on stdout; keep that out of the host's output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-open";
    std::string argument = utf8;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT) return kShellOpenNoAssociation;
    if (error != 0) return kShellOpenOutOfResources;
    reapLater(pid);
    return kShellOpenOk;
}

}  // namespace tapestrine::os::platform
