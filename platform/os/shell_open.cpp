// Shell-open seam.
#include "platform/os/shell_open.h"

#include "platform/os/platform_services.h"
#include "platform/os/test_seam.h"

namespace tapestrine::os {

namespace {
TestSeam<ShellOpener> testOpener;
}

// When a test opener is set, it receives every request and its result is returned unchanged; the
// platform call never runs.
intptr_t shellOpen(void* owner, std::u16string_view target) {
    if (ShellOpener* opener = testOpener.get()) return opener->open(owner, target);
    return platform::shellOpen(owner, target);
}

void setShellOpenerForTesting(ShellOpener* opener) {
    testOpener.set(opener);
}

}  // namespace tapestrine::os
