// A host's processing run through the Windows plug-in DLL, loaded from the program's own folder:
// create, resume, blocks of an impulse with two taps on, the echoes where they belong, a bank chunk
// round trip, close. The output and the chunk must match the Linux build's, bit for bit: the runner
// puts the Linux run's reference text next to this program as native_reference.txt.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/library.h"
#include "tests/wine/smoke_session.h"
#include "tests/wine/wine_check.h"

using namespace tapestrine::os;

namespace {

std::string readFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

}  // namespace

int main() {
    Library plugin;
    if (!plugin.load(moduleFolder() + "VEK 417 Tapestrine.dll")) {
        std::printf("FAIL %s\n", plugin.error().c_str());
        return 1;
    }
    auto entry = reinterpret_cast<smoke::PluginEntry>(findVstEntry(plugin));
    WINE_CHECK(entry != nullptr);
    if (entry == nullptr) return winecheck::finish("plugin_process_host");

    smoke::Output out;
    std::vector<uint8_t> chunk;
    WINE_CHECK_EMPTY(smoke::render(entry, out));
    WINE_CHECK_EMPTY(smoke::checkEchoes(out));
    WINE_CHECK_EMPTY(smoke::chunkRoundTrip(entry, chunk));
    const std::string reference = readFile(moduleFolder() + "native_reference.txt");
    WINE_CHECK_EMPTY(smoke::compareWithReference(reference, out, chunk));
    return winecheck::finish("plugin_process_host");
}
