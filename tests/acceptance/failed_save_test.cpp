// Saves that the disk refuses part-way: tapestrine-render replaces a chunk or audio file only once
// the new one is complete, so a failed save keeps the old file byte for byte and leaves nothing
// beside it; a pipe or a folder in the target's place is refused and left as it is.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/acceptance/plugin_run_fixture.h"

namespace tapestrine::acceptance {
namespace {

// Far below what either save writes: the whole bank's chunk is about 1.8 MB, the audio 384 KB.
// The tool runs with the default action for the signal that a write past the limit raises.
const std::string kFileSizeLimit = "prlimit --fsize=65536 --";

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FailedSave : public PluginRun {};

TEST_F(FailedSave, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string saves = path("saves");
    std::filesystem::create_directory(saves);
    const std::vector<uint8_t> oldBytes(3000, 0xA5);
    const struct {
        const char* what;
        std::string target;
        std::vector<std::string> args;
    } cases[] = {
        {"chunk", saves + "/bank.chunk", {"--set", "Mix=0.8", "--save-chunk"}},
        {"audio", saves + "/echo.wav", {"--impulse-at", "100", "--length", "48000", "--out"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(c.target);
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (existed ? ", over an old file" : ", as a new file"));
            std::filesystem::remove(c.target);
            if (existed) writeBytes(c.target, oldBytes);
            const std::vector<std::string> before = namesIn(saves);

            const RunResult r = run(args, std::string(), kFileSizeLimit);
            EXPECT_EQ(r.rc, 1) << r.err;
            EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
            EXPECT_EQ(namesIn(saves), before);
            if (existed) {
                EXPECT_EQ(readBytes(c.target), oldBytes);
            }
        }
        // Without the limit the same save replaces the old file, and only the file itself remains.
        writeBytes(c.target, oldBytes);
        const RunResult r = run(args);
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_GT(readBytes(c.target).size(), 65536u) << c.what;
        EXPECT_EQ(namesIn(saves), std::vector<std::string>{std::filesystem::path(c.target).filename().string()});
        std::filesystem::remove(c.target);
    }
}

TEST_F(FailedSave, SomethingOtherThanARegularFileIsNeverReplaced) {
    // Renaming the new file over a pipe or a device would put a file in its place; writing into
    // a pipe nobody reads would wait for ever.
    const std::string pipe = path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = path("folder");
    std::filesystem::create_directory(folder);
    for (const std::string& target : {pipe, folder}) {
        for (const char* option : {"--save-chunk", "--out"}) {
            SCOPED_TRACE(target + " " + option);
            const RunResult r =
                run({"--impulse-at", "100", "--length", "4800", option, target}, std::string(), "timeout 60");
            EXPECT_EQ(r.rc, 1) << r.err;
            EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        }
    }
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace tapestrine::acceptance
