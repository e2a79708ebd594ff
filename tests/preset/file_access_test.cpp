// The preset system's file access functions: paths split and joined, reads and writes, and the
// replace-only-when-complete rule of writing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "preset/preset_file_access.h"
#include "tests/platform_os/temp_folder.h"

namespace {

using tapestrine::preset::closeFile;
using tapestrine::preset::kPathBufferSize;
using tapestrine::preset::openFile;
using tapestrine::preset::readFile;
using tapestrine::preset::splitPath;
using tapestrine::preset::StoredFile;
using tapestrine::preset::writeFile;

// Reads the whole file as raw bytes into a string. If the file cannot be opened, the stream yields
// nothing, so the result is empty.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each case gives the expected split result, the name and the folder. A null expectation skips
// that one check, so the long cases only test the part that sits at the limit. A part fits when it
// has at most kPathBufferSize - 1 characters, which leaves room for its NUL. A path ending in a
// separator has an empty name and is refused, like a bare name or an empty path.
TEST(SplitPath, CutsAtTheLastSeparatorOfEitherKind) {
    const struct {
        std::string path;
        bool splits;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\Banks\\my.vkb", true, "my.vkb", "C:\\Banks\\"},
        {"/home/u/banks/my.vkb", true, "my.vkb", "/home/u/banks/"},
        {"C:\\Mixed/sub\\deep/x.vek", true, "x.vek", "C:\\Mixed/sub\\deep/"},
        {"/top.vkb", true, "top.vkb", "/"},
        {"\\\\server\\share\\b.vkb", true, "b.vkb", "\\\\server\\share\\"},
        {"bare.vkb", false, "", ""},
        {"/home/u/banks/", false, "", ""},
        {"", false, "", ""},
        {"/" + std::string(kPathBufferSize - 1, 'n'), true, nullptr, "/"},   // 256-character name
        {"/" + std::string(kPathBufferSize, 'n'), false, "", ""},            // one too many
        {std::string(kPathBufferSize - 2, 'f') + "/a", true, "a", nullptr},  // 256-character folder
        {std::string(kPathBufferSize - 1, 'f') + "/a", false, "", ""},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters are traced, so the long cases stay readable in failure
        // messages.
        SCOPED_TRACE(c.path.substr(0, 40));
        char name[kPathBufferSize] = "";
        char folder[kPathBufferSize] = "";
        EXPECT_EQ(splitPath(c.path.c_str(), name, folder), c.splits);
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        }
        if (c.folder) {
            EXPECT_STREQ(folder, c.folder);
        }
        // Whenever a path splits, folder followed by name must rebuild it exactly. This holds for
        // mixed separators and for the leading double backslash too.
        if (c.splits) {
            EXPECT_EQ(std::string(folder) + name, c.path);
        }
    }
    // A path that does not split leaves both buffers as they were.
    char name[kPathBufferSize] = "old.vkb";
    char folder[kPathBufferSize] = "/old/";
    EXPECT_FALSE(splitPath("bare.vkb", name, folder));
    EXPECT_STREQ(name, "old.vkb");
    EXPECT_STREQ(folder, "/old/");
}

TEST(FileAccess, ReadsWhatWasWrittenWithOrWithoutTheTrailingSeparator) {
    TempFolder dir;
    StoredFile* file = nullptr;
    // Opening for writing answers 0, and a failure answers -1. Opening for reading answers the
    // file's size, 10 here.
    EXPECT_EQ(openFile("data.bin", dir.path().c_str(), &file, true), 0);
    ASSERT_NE(file, nullptr);
    writeFile(file, "0123456789", 10);
    // Until closed, the target does not exist: the bytes wait in a temporary file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data.bin"));
    // True means the temporary file was complete and replaced the target.
    EXPECT_TRUE(closeFile(file));
    EXPECT_EQ(contents(dir.path() + "/data.bin"), "0123456789");

    const std::string withSeparator = dir.path() + "/";
    // The same folder with a trailing separator must reach the same file.
    EXPECT_EQ(openFile("data.bin", withSeparator.c_str(), &file, false), 10);
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(readFile(file, buffer, 4), 4);
    // readFile answers the count it actually read: asking for 16 bytes at offset 4 of a 10-byte
    // file gives 6. The zeroed buffer supplies the NUL that EXPECT_STREQ needs.
    EXPECT_EQ(readFile(file, buffer + 4, 16), 6);  // fewer at the end of the file
    EXPECT_STREQ(buffer, "0123456789");
    writeFile(file, "x", 1);  // a file opened for reading is never written
    EXPECT_TRUE(closeFile(file));
    // The file's contents are unchanged after the write attempt and the close.
    EXPECT_EQ(contents(dir.path() + "/data.bin"), "0123456789");
}

TEST(FileAccess, WritingReplacesTheTargetOnlyWhenComplete) {
    TempFolder dir;
    // The unnamed stream is closed at the end of this statement, so "old" is on disk before
    // openFile runs.
    std::ofstream(dir.path() + "/keep.bin") << "old";
    StoredFile* file = nullptr;
    openFile("keep.bin", dir.path().c_str(), &file, true);
    ASSERT_NE(file, nullptr);
    writeFile(file, "new contents", 12);
    writeFile(file, nullptr, 5);  // a failed write spoils the whole file
    // A spoiled write makes closeFile answer false and leaves the target untouched.
    EXPECT_FALSE(closeFile(file));
    EXPECT_EQ(contents(dir.path() + "/keep.bin"), "old");
    // Only keep.bin remains, so a failed close also removes its temporary file.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST(FileAccess, MissingFilesAndNullHandlesDoNothing) {
    TempFolder dir;
    // The handle starts as a non-null pointer that is never dereferenced, so the test can see
    // openFile reset it to nullptr on failure.
    StoredFile* file = reinterpret_cast<StoredFile*>(&dir);
    EXPECT_EQ(openFile("none.bin", dir.path().c_str(), &file, false), -1);
    EXPECT_EQ(file, nullptr);
    // A folder that does not exist fails for writing too, not just a missing file for reading.
    EXPECT_EQ(openFile("x.bin", (dir.path() + "/no/such/folder").c_str(), &file, true), -1);
    EXPECT_EQ(file, nullptr);
    // An empty file name is refused.
    EXPECT_EQ(openFile("", dir.path().c_str(), &file, true), -1);
    char buffer[4];
    // A null handle reads 0 bytes, ignores the write and cannot be closed.
    EXPECT_EQ(readFile(nullptr, buffer, 4), 0);
    writeFile(nullptr, buffer, 4);
    EXPECT_FALSE(closeFile(nullptr));
}

}  // namespace
