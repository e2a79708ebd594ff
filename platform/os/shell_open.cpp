// Shell-open seam.
#include "platform/os/shell_open.h"

#include "platform/os/platform_services.h"

#include <atomic>

namespace tapestrine::os {

namespace {
std::atomic<ShellOpener*> testOpener{nullptr};
}

intptr_t shellOpen(void* owner, std::u16string_view target) {
    if (ShellOpener* opener = testOpener.load(std::memory_order_acquire))
        return opener->open(owner, target);
    return platform::shellOpen(owner, target);
}

void setShellOpenerForTesting(ShellOpener* opener) { testOpener.store(opener, std::memory_order_release); }

}  // namespace tapestrine::os
