// Paths the offline host's tests need: the built tool and fixtures (from CMake) and the third-party
// peers installed by the system's packages.
#pragma once

#include <sys/stat.h>

#include <string>

namespace tapestrine::test {

inline const char* const kRenderTool = TAPESTRINE_RENDER_TOOL;
inline const char* const kProbePlugin = PROBE_PLUGIN;
inline const char* const kProbeNullPlugin = PROBE_NULL_PLUGIN;
inline const char* const kProbeBadMagicPlugin = PROBE_BAD_MAGIC_PLUGIN;
inline const char* const kProbeNoEntryPlugin = PROBE_NO_ENTRY_PLUGIN;

inline const char* const kSlapbackStereo = "/usr/lib/vst/lsp-plugins/slap-delay-stereo.so";
inline const char* const kSlapbackMono = "/usr/lib/vst/lsp-plugins/slap-delay-mono.so";
inline const char* const kArtDelayStereo = "/usr/lib/vst/lsp-plugins/art-delay-stereo.so";
inline const char* const kMainOnlyPeer = "/usr/lib/vst/MVerb-vst.so";

inline bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace tapestrine::test

// Peers come from lsp-plugins-vst and dpf-plugins-vst; without them the test has nothing to run.
#define SKIP_WITHOUT_PEER(path) \
    if (!::tapestrine::test::fileExists(path)) GTEST_SKIP() << (path) << " is not installed"
