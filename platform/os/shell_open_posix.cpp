// Shell-open on Linux through xdg-open, started without a shell so the target is one argument and
// never interpreted.
#include "platform/os/platform_services.h"
#include "platform/os/shell_open.h"
#include "platform/os/spawn_detached_posix.h"
#include "platform/os/utf16.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace tapestrine::os::platform {

intptr_t shellOpen(void*, std::u16string_view target) {
    const std::string utf8 = utf16ToUtf8(target);
    if (utf8.empty()) return kShellOpenFileNotFound;
    struct stat info;
    if (utf8.find("://") == std::string::npos && ::stat(utf8.c_str(), &info) != 0) return kShellOpenFileNotFound;
    // xdg-open and the programs it starts chatter on stdout; that is kept out of the host's output.
    const int error = spawnDetached({"xdg-open", utf8});
    if (error == ENOENT) return kShellOpenNoAssociation;
    if (error != 0) return kShellOpenOutOfResources;
    return kShellOpenOk;
}

}  // namespace tapestrine::os::platform
