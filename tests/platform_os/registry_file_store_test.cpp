// What only the file-backed store can get wrong: names escaping the key's folder, half-written values
// after a crash, damaged files, value files of other kinds and the choice of its root folder.
#include "platform/os/registry_file_store.h"
#include "platform/os/registry.h"
#include "temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include <gtest/gtest.h>

using namespace tapestrine::os;
namespace fs = std::filesystem;

namespace {

// A key path with backslash separators, as in the Windows registry; both the product key and the
// value names below are resolved under the store's root.
const std::u16string kProductKey = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine";

// Collects every entry under root that is not a folder, recursively, so value files and any
// leftover temporary files are counted alike.
std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.push_back(entry.path());
    }
    return files;
}

// Opens the key read-only on each call and returns the DWORD, or nullopt when the key or the value
// is missing or cannot be read as a DWORD. Because nothing is held open between calls, every read
// goes through the store again.
std::optional<uint32_t> dword(RegistryStore& store, std::u16string_view name) {
    auto key = store.openKey(kProductKey, RegAccess::Read);
    uint32_t value = 0;
    if (!key || !queryDwordValue(*key, name, value)) return std::nullopt;
    return value;
}

// The names mimic path parts, separators, escape-like text, the store's own file suffixes,
// non-ASCII text, a reserved device name, a newline and a lone NUL. Each one gets a different
// number, so any two names that map to the same file show up as a wrong value on read-back.
TEST(FileRegistryStore, HostileValueNamesStayInsideTheKeyFolderAndNeverCollide) {
    TempFolder temp;
    const std::string root = temp.path() + "/hkcu";
    FileRegistryStore store(root);
    const std::u16string names[] = {
        u"..",
        u".",
        u"../../escape",
        u"a/b",
        u"a\\b",
        u"/abs",
        u"%002e%002e",
        u"",
        u"x.val",
        u"x.tmpABCDEF",
        u"\u00e9t\u00e9",
        u"\U0001F600",
        u"CON",
        u"a\nb",
        std::u16string(1, u'\0'),
    };
    auto key = store.createKey(kProductKey);
    ASSERT_NE(key, nullptr);
    uint32_t index = 0;
    // Value i is the name's position in the list, so every read-back has its own expected number.
    for (const std::u16string& name : names) ASSERT_TRUE(setDwordValue(*key, name, index++));

    index = 0;
    // Each read opens the key again through the store, so a value can only come back right if its
    // name maps to its own file.
    for (const std::u16string& name : names) EXPECT_EQ(dword(store, name), index++) << "name #" << index;

    const fs::path keyFolder = store.keyFolder(kProductKey);
    const std::vector<fs::path> files = filesUnder(temp.path());
    // Exactly one file per name and nothing else under the temporary folder, and all of them
    // directly in the key's folder: none nested deeper and none escaped above it.
    EXPECT_EQ(files.size(), std::size(names));
    for (const fs::path& file : files) EXPECT_EQ(file.parent_path(), keyFolder) << file;
}

TEST(FileRegistryStore, HostileKeyPathsStayBelowTheRoot) {
    TempFolder temp;
    const std::string root = temp.path() + "/hkcu";
    FileRegistryStore store(root);
    // Key paths with dot-dot parts, forward slashes, a double-backslash prefix and a lone dot must
    // each still open and take a value.
    for (const char16_t* path : {u"..\\..\\outside", u"..", u"a/../../b", u"\\\\x\\", u"."}) {
        auto key = store.createKey(path);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(setDwordValue(*key, u"v", 1));
    }
    for (const auto& entry : fs::recursive_directory_iterator(temp.path())) {
        const std::string p = entry.path().string();
        // rfind with position 0 is a prefix test, so each entry must be the root itself or lie
        // inside it.
        EXPECT_TRUE(p == root || p.rfind(root + "/", 0) == 0) << p;
    }
    // The temporary folder holds exactly one entry, the root, so nothing was created beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

// Runs in the death-test child. The hook fires after the new content is written but before the
// rename, and _exit(3) ends the process without running destructors, much as a crash would.
void writeThenDieBeforeRename(FileRegistryStore& store) {
    FileRegistryStore::setBeforeRenameHookForTesting([] { _exit(3); });
    auto key = store.createKey(kProductKey);
    setDwordValue(*key, u"MemoA", 2);
}

TEST(FileRegistryStore, CrashBetweenWriteAndRenameKeepsTheOldValue) {
    TempFolder temp;
    FileRegistryStore store(temp.path());
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"MemoA", 1)); }

    // EXPECT_EXIT runs the function in a child process, so this process and its store only see
    // what the child left on disk.
    EXPECT_EXIT(writeThenDieBeforeRename(store), ::testing::ExitedWithCode(3), "");

    // The old value 1 still reads back, because the value file is replaced only by the rename that
    // never happened.
    EXPECT_EQ(dword(store, u"MemoA"), 1u);
    const size_t filesAfterCrash = filesUnder(temp.path()).size();
    EXPECT_EQ(filesAfterCrash, 2u) << "the value and the abandoned temporary file";

    // The leftover does not get in the way of the next write, nor does it show up as a value.
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"MemoA", 5)); }
    EXPECT_EQ(dword(store, u"MemoA"), 5u);
    // The file count stays the same: the new write's own temporary file is renamed into place,
    // while the abandoned one is left where it is and is never read as a value.
    EXPECT_EQ(filesUnder(temp.path()).size(), filesAfterCrash);
}

TEST(FileRegistryStore, DamagedValueFilesReadAsMissingAndCanBeReplaced) {
    TempFolder temp;
    FileRegistryStore store(temp.path());
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"MemoA", 1)); }
    const std::vector<fs::path> files = filesUnder(temp.path());
    ASSERT_EQ(files.size(), 1u);
    const fs::path valueFile = files[0];

    // An empty file, a three-byte file and an eleven-byte file with a wrong header are written
    // over the value; each must read as missing rather than as a number.
    for (const std::string& content : {std::string(), std::string("TRV"), std::string("XXXX\3\0\0\0abc", 11)}) {
        std::ofstream(valueFile, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(dword(store, u"MemoA"), std::nullopt) << content.size() << " bytes";
    }
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"MemoA", 7)); }
    EXPECT_EQ(dword(store, u"MemoA"), 7u);
}

TEST(FileRegistryStore, ValuesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    TempFolder temp;
    FileRegistryStore store(temp.path());
    { ASSERT_NE(store.createKey(kProductKey), nullptr); }
    // Builds the value's path the same way the store does: the encoded name plus ".val", inside
    // the key's folder.
    const std::string valueFile =
        store.keyFolder(kProductKey) + "/" + FileRegistryStore::encodeName(u"DefaultBank") + ".val";
    const struct {
        const char* what;
        std::function<int(const char*)> make;
    } cases[] = {
        {"named pipe", [](const char* p) { return mkfifo(p, 0600); }},
        {"directory", [](const char* p) { return mkdir(p, 0700); }},
        {"dangling link", [](const char* p) { return symlink("/nonexistent/tapestrine", p); }},
        {"link to an endless device", [](const char* p) { return symlink("/dev/zero", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears the previous case's entry, including a directory, so each case starts
        // from a free path.
        fs::remove_all(valueFile);
        ASSERT_EQ(c.make(valueFile.c_str()), 0);
        // A read that blocks would hang the suite: the alarm ends it with a failure instead.
        alarm(10);
        auto key = store.openKey(kProductKey, RegAccess::Read);
        ASSERT_NE(key, nullptr);
        uint32_t size = 0;
        RegType type = RegType::Binary;
        // Each case must be refused as Failed rather than read. Opening a named pipe with no
        // writer would block, and reading through a link to /dev/zero would never end.
        EXPECT_EQ(key->querySize(u"DefaultBank", size, type), RegResult::Failed);
        uint8_t buffer[64];
        size = sizeof buffer;
        EXPECT_EQ(key->query(u"DefaultBank", buffer, size, type), RegResult::Failed);
        // Cancels the pending alarm once both queries have returned.
        alarm(0);
    }
}

// Both an empty root and a relative root are refused, so no key can be created or opened under
// them.
TEST(FileRegistryStore, WithoutAUsableRootNothingOpens) {
    FileRegistryStore store("");
    EXPECT_EQ(store.createKey(kProductKey), nullptr);
    EXPECT_EQ(store.openKey(kProductKey, RegAccess::Read), nullptr);
    FileRegistryStore relative("relative/folder");
    EXPECT_EQ(relative.createKey(kProductKey), nullptr);
}

// Saves the variable when constructed and restores it, or unsets it, when destroyed; set changes
// it in between.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentGuard() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was unset, which is not the same as being set to an empty string.
    std::optional<std::string> saved_;
};

// An absolute XDG_CONFIG_HOME is used as given. When it is unset, empty or relative, the root
// falls back to HOME/.config. Without an absolute HOME the root is empty, and an empty root opens
// nothing.
TEST(FileRegistryStore, DefaultRootFollowsTheConfigFolderConvention) {
    EnvironmentGuard config("XDG_CONFIG_HOME");
    EnvironmentGuard home("HOME");
    struct Case {
        const char* config;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/tapestrine-registry"},
        {nullptr, "/home/u", "/home/u/.config/tapestrine-registry"},
        {"", "/home/u", "/home/u/.config/tapestrine-registry"},
        {"rel/cfg", "/home/u", "/home/u/.config/tapestrine-registry"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        config.set(c.config);
        home.set(c.home);
        EXPECT_EQ(FileRegistryStore::defaultRoot(), c.expected)
            << (c.config ? c.config : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
