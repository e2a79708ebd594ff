// Clock, library loading and the module folder on Windows.
#include "platform/os/clock.h"
#include "platform/os/library.h"
#include "wine_check.h"

using namespace tapestrine::os;

// Checks the operating-system services: sleeping 50 ms must register between 30 and 5000 ms
// through ticksSince, the module folder must end in a backslash, loading a missing DLL must fail
// with an error naming it, and kernel32.dll must load and export GetTickCount but offer no VST
// entry.
int main() {
    const uint32_t start = tickCountMs();
    sleepMs(50);
    const uint32_t elapsed = ticksSince(tickCountMs(), start);
    WINE_CHECK(elapsed >= 30 && elapsed < 5000);  // GetTickCount may step in coarse increments

    const std::string folder = moduleFolder();
    WINE_CHECK(folder.size() > 3 && folder.back() == '\\');

    Library missing;
    WINE_CHECK(!missing.load(folder + "no such library.dll"));
    WINE_CHECK(missing.error().find("no such library.dll") != std::string::npos);

    Library kernel;
    WINE_CHECK(kernel.load("kernel32.dll"));
    WINE_CHECK(kernel.symbol("GetTickCount") != nullptr);
    WINE_CHECK(findVstEntry(kernel) == nullptr);
    return winecheck::finish("os_services");
}
