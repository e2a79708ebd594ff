// Library loading: real shared objects for the entry lookup, a fake loader for ownership rules.
#include "platform/os/library.h"

#include <dlfcn.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

using Entry = void* (*)(void*);

// Casts the looked-up address to the entry's signature, calls it with a null argument and returns
// the pointer it gives back as an integer, so each case can compare that integer with its expected
// answer.
uintptr_t callEntry(void* entry) {
    return reinterpret_cast<uintptr_t>(reinterpret_cast<Entry>(entry)(nullptr));
}

// Each case loads a real shared object. The first exports both entry names and the second only
// main, so the reported name and the returned answer together show which name the lookup tried
// first.
TEST(Library, EntryLookupPrefersVstPluginMainAndFallsBackToMain) {
    struct Case {
        const char* path;
        const char* expectedName;
        uintptr_t expectedAnswer;
    } cases[] = {
        {OS_TEST_ENTRY_BOTH_PATH, "VSTPluginMain", 0x56535450},
        {OS_TEST_ENTRY_MAIN_PATH, "main", 0x6D61696E},
    };
    for (const Case& c : cases) {
        Library library;
        ASSERT_TRUE(library.load(c.path)) << library.error();
        const char* found = nullptr;
        void* entry = findVstEntry(library, &found);
        ASSERT_NE(entry, nullptr) << c.path;
        EXPECT_STREQ(found, c.expectedName);
        EXPECT_EQ(callEntry(entry), c.expectedAnswer);
        // A name that only extends a real symbol must not resolve, so lookups match the exact
        // symbol name.
        EXPECT_EQ(library.symbol("VSTPluginMainX"), nullptr);
    }
}

TEST(Library, PluginSymbolsStayOutOfTheGlobalNamespace) {
    Library library;
    ASSERT_TRUE(library.load(OS_TEST_ENTRY_BOTH_PATH));
    // Searching the global scope must not find the entry the library exports, so the library's
    // symbols must be loaded locally and not made visible to the rest of the process.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "VSTPluginMain"), nullptr);
}

TEST(Library, UnresolvedSymbolsFailAtLoadNotAtFirstCall) {
    Library library;
    // The object needs a function the host does not provide, so the failure must come from load
    // itself, with an error naming that function, and not from a later call into it.
    EXPECT_FALSE(library.load(OS_TEST_ENTRY_UNRESOLVED_PATH));
    EXPECT_NE(library.error().find("missingHostFunction"), std::string::npos) << library.error();
}

TEST(Library, MissingFileFailsWithAReason) {
    Library library;
    EXPECT_FALSE(library.load("/nonexistent/VEK 417 Tapestrine.so"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_NE(library.error().find("VEK 417 Tapestrine.so"), std::string::npos) << library.error();
    // After a failed load the library stays unloaded, and the entry lookup on it returns null.
    EXPECT_EQ(findVstEntry(library), nullptr);
}

// Hands out handles 1, 2, 3 and so on, counts the loads of each handle and decrements the count on
// unload. A count that ends at anything but zero means a handle was leaked or closed twice.
struct FakeLoader : LibraryLoader {
    std::map<LibraryHandle, int> openCount;
    int next = 1;
    LibraryHandle load(const std::string& path, std::string& error) override {
        if (path == "bad") {
            error = "refused";
            return nullptr;
        }
        // The handle is just a counter value cast to a pointer and is never dereferenced. Because
        // next++ advances on every successful load, no two loads share a handle.
        LibraryHandle handle = reinterpret_cast<LibraryHandle>(uintptr_t(next++));
        ++openCount[handle];
        return handle;
    }
    void* symbol(LibraryHandle, const char* name) override {
        // Only "main" resolves, to 0x1234, so findVstEntry has to fall back past its first name to
        // find it.
        return std::string(name) == "main" ? reinterpret_cast<void*>(uintptr_t(0x1234)) : nullptr;
    }
    void unload(LibraryHandle handle) override { --openCount[handle]; }
    // Sums the counts over all handles; a handle that was closed once too often cancels out one
    // that is still open.
    int stillOpen() const {
        int total = 0;
        for (const auto& [handle, count] : openCount) total += count;
        return total;
    }
};

// Trace: "one" gets handle 1 and "two" gets handle 2, which unloads 1 (total 1). The move leaves a
// empty. "three" gets handle 3 (total 2), and the move-assignment unloads 3 and takes over 2
// (total 1). The refused "bad" load unloads 2 (total 0).
TEST(Library, EveryLoadIsUnloadedExactlyOnceThroughMovesAndReloads) {
    FakeLoader fake;
    setLibraryLoaderForTesting(&fake);
    {
        Library a;
        ASSERT_TRUE(a.load("one"));
        ASSERT_TRUE(a.load("two"));  // replaces, unloading "one"
        EXPECT_EQ(fake.stillOpen(), 1);
        Library b(std::move(a));
        EXPECT_FALSE(a.isLoaded());
        Library c;
        ASSERT_TRUE(c.load("three"));
        c = std::move(b);
        EXPECT_EQ(fake.stillOpen(), 1);
        const char* found = nullptr;
        EXPECT_EQ(findVstEntry(c, &found), reinterpret_cast<void*>(uintptr_t(0x1234)));
        EXPECT_STREQ(found, "main");
        EXPECT_FALSE(c.load("bad"));
        EXPECT_EQ(c.error(), "refused");
        EXPECT_EQ(fake.stillOpen(), 0);
    }
    // The real loader is put back before the checks, so the other tests do not run against this
    // fake.
    setLibraryLoaderForTesting(nullptr);
    // Checking each count, and not only the total, catches a double unload: a count of -1 next to
    // a leaked +1 would still sum to zero.
    for (const auto& [handle, count] : fake.openCount) EXPECT_EQ(count, 0);
}

TEST(Library, ModuleFolderIsTheFolderOfTheRunningModule) {
    // realpath resolves links and relative parts, so the comparison is with the canonical build
    // folder; moduleFolder is expected to end in a slash.
    char* expected = realpath(OS_TEST_BINARY_DIR, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(moduleFolder(), std::string(expected) + "/");
    std::free(expected);
}

}  // namespace
