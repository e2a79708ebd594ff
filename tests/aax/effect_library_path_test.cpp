// Where the bridge looks for the effect library: beside its own module, by absolute path, whatever
// the folder is called, and never a path cut to fit a buffer.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "aax/effect_library_path.h"

namespace tapestrine::bridge {
namespace {

// One case: a label for the failure message, the module's own path, how to read its separators,
// and the expected library path, or nullptr when none may come out.
struct PathCase {
    const char* what;
    std::string module;
    PathStyle style;
    const char* expected;  // nullptr: no path
};

class EffectLibraryPath : public ::testing::TestWithParam<PathCase> {};

// The library name follows the style, .dll for Windows and .so for Posix, and the expected path is
// the module's folder with that name.
TEST_P(EffectLibraryPath, IsTheModuleFolderPlusTheLibraryName) {
    const PathCase& c = GetParam();
    const std::string name = c.style == PathStyle::Windows ? "VEK 417 Tapestrine.dll" : "VEK 417 Tapestrine.so";
    const auto path = effectLibraryPath(c.module, name, c.style);
    if (!c.expected) {
        // gtest evaluates the streamed message only when the expectation fails, which is when a
        // path exists, so dereferencing it there is valid.
        EXPECT_FALSE(path.has_value()) << c.what << ": " << *path;
    } else {
        ASSERT_TRUE(path.has_value()) << c.what;
        EXPECT_EQ(*path, c.expected) << c.what;
    }
}

// Plug-Ins folders in any letter case or number are not special, both slash kinds and UNC shares
// work on Windows, a backslash is an ordinary character under Posix, relative paths stay relative,
// and a path without a separator of its style has no folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectLibraryPath,
    ::testing::Values(PathCase{"AAX bundle under a Plug-Ins folder",
                               R"(C:\Audio\Plug-Ins\Delay.aaxplugin\Contents\x64\Delay.aaxplugin)", PathStyle::Windows,
                               R"(C:\Audio\Plug-Ins\Delay.aaxplugin\Contents\x64\VEK 417 Tapestrine.dll)"},
                      PathCase{"Plug-Ins twice", R"(D:\Plug-Ins\Old\Plug-Ins\x64\bridge.aaxplugin)", PathStyle::Windows,
                               R"(D:\Plug-Ins\Old\Plug-Ins\x64\VEK 417 Tapestrine.dll)"},
                      PathCase{"plug-ins in other letter case", R"(C:\plug-ins\bridge.dll)", PathStyle::Windows,
                               R"(C:\plug-ins\VEK 417 Tapestrine.dll)"},
                      PathCase{"no Plug-Ins at all", R"(E:\Tools\bridge.dll)", PathStyle::Windows,
                               R"(E:\Tools\VEK 417 Tapestrine.dll)"},
                      PathCase{"forward slashes on Windows", "C:/Audio/bridge.dll", PathStyle::Windows,
                               "C:/Audio/VEK 417 Tapestrine.dll"},
                      PathCase{"UNC share", R"(\\server\share\bridge.dll)", PathStyle::Windows,
                               R"(\\server\share\VEK 417 Tapestrine.dll)"},
                      PathCase{"Linux module", "/usr/lib/aax/tapestrine-aax.so", PathStyle::Posix,
                               "/usr/lib/aax/VEK 417 Tapestrine.so"},
                      PathCase{"a backslash is part of a Linux folder name", "/opt/odd\\name/tapestrine-aax.so",
                               PathStyle::Posix, "/opt/odd\\name/VEK 417 Tapestrine.so"},
                      PathCase{"relative Linux module", "build/aax/tapestrine-aax.so", PathStyle::Posix,
                               "build/aax/VEK 417 Tapestrine.so"},
                      PathCase{"empty module path (the module was not found)", "", PathStyle::Windows, nullptr},
                      PathCase{"a bare file name has no folder", "bridge.dll", PathStyle::Windows, nullptr},
                      PathCase{"a Windows path read as a Linux one has no folder", R"(C:\Audio\bridge.dll)",
                               PathStyle::Posix, nullptr}));

// The loader's path buffers hold 1,024 characters with the terminating NUL.
TEST(EffectLibraryPathLength, FitsExactlyOrFailsWithoutCutting) {
    const std::string name = "VEK 417 Tapestrine.dll";
    // The 22-character .dll name leaves this much room for the folder, including its final
    // separator.
    const size_t folderRoom = kPathBufferSize - 1 - name.size();  // folder length that just fits
    const std::string fitting = "C:\\" + std::string(folderRoom - 4, 'f') + "\\bridge.dll";
    const auto path = effectLibraryPath(fitting, name, PathStyle::Windows);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->size(), kPathBufferSize - 1);
    EXPECT_EQ(path->substr(path->size() - name.size()), name);

    // One more letter needs a path of kPathBufferSize characters, leaving no room for the NUL, so
    // no path comes back at all rather than a cut one.
    const std::string tooLong = "C:\\" + std::string(folderRoom - 3, 'f') + "\\bridge.dll";
    EXPECT_FALSE(effectLibraryPath(tooLong, name, PathStyle::Windows).has_value());
}

}  // namespace
}  // namespace tapestrine::bridge
