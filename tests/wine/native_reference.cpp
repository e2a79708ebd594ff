// The Linux plug-in through the processing smoke run: it must pass the same checks as the Windows
// builds, and its output is the reference they compare with.
//
//   wine_native_reference [reference-file]
//
// Writes the reference text to the file when one is named (scripts/wine-tests.sh does so). Prints
// "OK wine_native_reference" and exits 0 when every check holds, else names the failures and exits 1.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/library.h"
#include "tests/wine/smoke_session.h"
#include "tests/wine/wine_check.h"

using namespace tapestrine::os;

int main(int argc, char** argv) {
    Library plugin;
    if (!plugin.load(TAPESTRINE_PLUGIN_PATH)) {
        std::printf("FAIL %s\n", plugin.error().c_str());
        return 1;
    }
    auto entry = reinterpret_cast<smoke::PluginEntry>(findVstEntry(plugin));
    WINE_CHECK(entry != nullptr);
    if (entry == nullptr) return winecheck::finish("wine_native_reference");

    smoke::Output out;
    std::vector<uint8_t> chunk;
    WINE_CHECK_EMPTY(smoke::render(entry, out));
    WINE_CHECK_EMPTY(smoke::checkEchoes(out));
    WINE_CHECK_EMPTY(smoke::chunkRoundTrip(entry, chunk));
    if (argc > 1) {
        FILE* file = std::fopen(argv[1], "wb");
        WINE_CHECK(file != nullptr);
        if (file != nullptr) {
            const std::string text = smoke::referenceText(out, chunk);
            WINE_CHECK(std::fwrite(text.data(), 1, text.size(), file) == text.size());
            WINE_CHECK(std::fclose(file) == 0);
        }
    }
    return winecheck::finish("wine_native_reference");
}
