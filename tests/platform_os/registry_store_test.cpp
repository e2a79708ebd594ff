// Registry semantics that every store must share: the in-memory store used by other rooms' tests must
// behave like the file store that runs on Linux (and both like the Windows registry).
#include "platform/os/registry.h"
#include "platform/os/registry_file_store.h"
#include "platform/os/registry_memory_store.h"
#include "temp_folder.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

// Both stores see the same backslash-separated key path.
const std::u16string kProductKey = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine";
// A sub-key one level below the product key.
const std::u16string kMidiKey = kProductKey + u"\\MIDI";

// Asks for the size, reads into a buffer of exactly that size and checks that the read filled it.
// Returns empty when the size query fails, so callers must compare the type and size to tell a
// missing value from an empty one.
std::vector<uint8_t> read(RegistryKey& key, std::u16string_view name, RegType& type) {
    uint32_t size = 0;
    if (key.querySize(name, size, type) != RegResult::Ok) return {};
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(key.query(name, bytes.data(), size, type), RegResult::Ok);
    EXPECT_EQ(size, bytes.size());
    return bytes;
}

// Each store fixture can be "reopened", which for the file store means a fresh object over the same
// folder: what was written must survive it.
struct MemoryStoreMaker {
    MemoryRegistryStore store;
    RegistryStore& get() { return store; }
    // The memory store keeps no state outside the object, so reopening just returns the same
    // store.
    RegistryStore& reopen() { return store; }
};

struct FileStoreMaker {
    TempFolder folder;
    // Values live in an "hkcu" folder inside the fixture's temporary folder, which is removed with
    // the fixture.
    std::unique_ptr<FileRegistryStore> store = std::make_unique<FileRegistryStore>(folder.path() + "/hkcu");
    RegistryStore& get() { return *store; }
    RegistryStore& reopen() {
        // Builds a fresh store over the same folder, and the assignment destroys the old one, so
        // only what was written to disk can carry values across.
        store = std::make_unique<FileRegistryStore>(folder.path() + "/hkcu");
        return *store;
    }
};

// Each typed test gets its own maker, and therefore a new, empty store.
template <typename Maker>
class RegistryStoreTest : public ::testing::Test {
protected:
    Maker maker;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, FileStoreMaker>;
// Every TYPED_TEST below runs once against the memory store and once against the file store.
TYPED_TEST_SUITE(RegistryStoreTest, StoreMakers);

// Opening never creates a key, whether for reading or for writing.
TYPED_TEST(RegistryStoreTest, MissingKeyCannotBeOpenedForEitherAccess) {
    RegistryStore& store = this->maker.get();
    EXPECT_EQ(store.openKey(kProductKey, RegAccess::Read), nullptr);
    EXPECT_EQ(store.openKey(kProductKey, RegAccess::Write), nullptr);
}

// The cases cover a blob with embedded zeros and 0xFF, an empty binary value, a string whose 23
// char16_t including the NUL make 46 bytes, the same string stored as 44 bytes without the NUL,
// and a DWORD.
TYPED_TEST(RegistryStoreTest, ValuesKeepTheirTypeAndExactBytesAcrossReopen) {
    const uint8_t blob[] = {0x56, 0x34, 0x31, 0x37, 0x00, 0x00, 0xFF, 0x38, 0x00};
    const char16_t path[] = u"C:\\Presets\\my bank.vkb";
    const uint32_t cc = 0xDA;
    struct Case {
        const char16_t* name;
        RegType type;
        const void* bytes;
        uint32_t size;
    } cases[] = {
        {u"DefaultPreset", RegType::Binary, blob, sizeof blob},
        {u"MemoA", RegType::Binary, blob, 0},                  // empty binary value
        {u"CurrBank", RegType::String, path, sizeof path},     // byte count includes the NUL
        {u"CurrDir", RegType::String, path, sizeof path - 2},  // stored as given, without NUL
        {u"MIDI CC - 007", RegType::Dword, &cc, sizeof cc},
    };
    {
        // The writing key lives only inside this block, so it is gone before the store is
        // reopened.
        auto key = this->maker.get().createKey(kProductKey);
        ASSERT_NE(key, nullptr);
        for (const Case& c : cases)
            ASSERT_TRUE(key->set(c.name, c.type, c.bytes, c.size)) << std::string(c.name, c.name + 3);
    }
    auto key = this->maker.reopen().openKey(kProductKey, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    for (const Case& c : cases) {
        RegType type{};
        const std::vector<uint8_t> bytes = read(*key, c.name, type);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(bytes.size(), c.size);
        // memcmp is skipped for the zero-size case, where there are no bytes to compare.
        EXPECT_TRUE(c.size == 0 || std::memcmp(bytes.data(), c.bytes, c.size) == 0);
    }
}

TYPED_TEST(RegistryStoreTest, MissingValueIsNotFoundAndCannotBeDeleted) {
    auto key = this->maker.get().createKey(kProductKey);
    ASSERT_NE(key, nullptr);
    uint32_t size = 99;
    RegType type{};
    EXPECT_EQ(key->querySize(u"DefaultBank", size, type), RegResult::NotFound);
    uint8_t buffer[8];
    size = sizeof buffer;
    EXPECT_EQ(key->query(u"DefaultBank", buffer, size, type), RegResult::NotFound);
    // Deleting a value that does not exist reports failure.
    EXPECT_FALSE(key->deleteValue(u"DefaultBank"));
}

TYPED_TEST(RegistryStoreTest, ReplacingAValueChangesTypeAndSizeAndDeleteRemovesOnlyIt) {
    auto key = this->maker.get().createKey(kProductKey);
    ASSERT_NE(key, nullptr);
    const uint8_t big[64] = {1, 2, 3};
    ASSERT_TRUE(key->set(u"MemoB", RegType::Binary, big, sizeof big));
    // The 64-byte binary value is replaced by "ab", which is stored as UTF-16 with its terminator,
    // so both the type and the size must follow the last write.
    ASSERT_TRUE(setStringValue(*key, u"MemoB", u"ab"));
    ASSERT_TRUE(setDwordValue(*key, u"Other", 5));

    RegType type{};
    std::vector<uint8_t> bytes = read(*key, u"MemoB", type);
    EXPECT_EQ(type, RegType::String);
    // Six bytes: two char16_t and the NUL, low byte first.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0}));

    EXPECT_TRUE(key->deleteValue(u"MemoB"));
    uint32_t size = 0;
    EXPECT_EQ(key->querySize(u"MemoB", size, type), RegResult::NotFound);
    uint32_t other = 0;
    EXPECT_TRUE(queryDwordValue(*key, u"Other", other));
    EXPECT_EQ(other, 5u);
}

// Creating MIDI must also create the product key. The sub-key's values must not show in the
// parent, and a value named like the sub-key must not disturb the sub-key's own values.
TYPED_TEST(RegistryStoreTest, SubKeyIsSeparateFromParentAndCreatesItsParents) {
    RegistryStore& store = this->maker.get();
    {
        auto midi = store.createKey(kMidiKey);
        ASSERT_NE(midi, nullptr);
        ASSERT_TRUE(setDwordValue(*midi, u"MIDI CC - 001", 12));
    }
    auto parent = store.openKey(kProductKey, RegAccess::Read);
    ASSERT_NE(parent, nullptr) << "creating a sub-key must create its parents";
    uint32_t size = 0;
    RegType type{};
    EXPECT_EQ(parent->querySize(u"MIDI CC - 001", size, type), RegResult::NotFound);
    {
        // A value with the same name as the sub-key must not disturb it.
        auto writable = store.createKey(kProductKey);
        ASSERT_TRUE(setDwordValue(*writable, u"MIDI", 1));
    }
    auto midi = store.openKey(kMidiKey, RegAccess::Read);
    ASSERT_NE(midi, nullptr);
    uint32_t value = 0;
    EXPECT_TRUE(queryDwordValue(*midi, u"MIDI CC - 001", value));
    EXPECT_EQ(value, 12u);
}

TYPED_TEST(RegistryStoreTest, NamesMatchWithoutRegardToCase) {
    RegistryStore& store = this->maker.get();
    {
        // The key path differs from kProductKey only in letter case, yet it must reach the same
        // key that is read back below.
        auto key = store.createKey(u"Software\\Vek-Mirthwave\\VEK 417 Tapestrine");
        ASSERT_TRUE(setDwordValue(*key, u"MemoA", 3));
        // Only the letter case of the name differs, so this overwrites MemoA.
        ASSERT_TRUE(setDwordValue(*key, u"MEMOA", 4));  // replaces, does not add
    }
    auto key = store.openKey(kProductKey, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    uint32_t value = 0;
    EXPECT_TRUE(queryDwordValue(*key, u"memoa", value));
    EXPECT_EQ(value, 4u);
}

TYPED_TEST(RegistryStoreTest, SmallBufferReportsMoreDataAndTheNeededSize) {
    auto key = this->maker.get().createKey(kProductKey);
    const uint8_t blob[100] = {};
    ASSERT_TRUE(key->set(u"DefaultBank", RegType::Binary, blob, sizeof blob));
    uint8_t small[10];
    uint32_t size = sizeof small;
    RegType type{};
    EXPECT_EQ(key->query(u"DefaultBank", small, size, type), RegResult::MoreData);
    // Along with MoreData the query reports the full 100-byte size, so the caller can allocate and
    // ask again.
    EXPECT_EQ(size, 100u);
}

TYPED_TEST(RegistryStoreTest, AccessRightsOfAnOpenedKeyAreEnforced) {
    RegistryStore& store = this->maker.get();
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"Value", 1)); }

    auto reader = store.openKey(kProductKey, RegAccess::Read);
    // A key opened for reading refuses both setting and deleting.
    EXPECT_FALSE(setDwordValue(*reader, u"Value", 2));
    EXPECT_FALSE(reader->deleteValue(u"Value"));

    auto writer = store.openKey(kProductKey, RegAccess::Write);
    uint32_t value = 0;
    // A key opened for writing cannot read a value, yet it may delete one.
    EXPECT_FALSE(queryDwordValue(*writer, u"Value", value));
    EXPECT_TRUE(writer->deleteValue(u"Value"));
}

// The DWORD helper accepts only type Dword with exactly four bytes, so the two-byte, eight-byte,
// four-byte binary, string and missing values are all refused. The string helper stops at the
// first NUL and also accepts a string without a terminator.
TYPED_TEST(RegistryStoreTest, TypedHelpersRejectValuesOfTheWrongShape) {
    auto key = this->maker.get().createKey(kProductKey);
    const uint8_t two[2] = {1, 2};
    const uint64_t eight = 7;
    ASSERT_TRUE(key->set(u"ShortDword", RegType::Dword, two, sizeof two));
    ASSERT_TRUE(key->set(u"LongDword", RegType::Dword, &eight, sizeof eight));
    ASSERT_TRUE(key->set(u"BinaryFour", RegType::Binary, &eight, 4));
    ASSERT_TRUE(setStringValue(*key, u"Text", u"folder"));
    const char16_t embedded[] = u"ab\0cd";
    ASSERT_TRUE(key->set(u"Embedded", RegType::String, embedded, sizeof embedded));
    const char16_t unterminated[] = {u'x', u'y'};
    ASSERT_TRUE(key->set(u"Unterminated", RegType::String, unterminated, sizeof unterminated));

    uint32_t value = 99;
    for (const char16_t* name : {u"ShortDword", u"LongDword", u"BinaryFour", u"Text", u"Missing"})
        EXPECT_FALSE(queryDwordValue(*key, name, value));
    EXPECT_EQ(value, 99u) << "a refused read must leave the output alone";

    std::u16string text;
    EXPECT_FALSE(queryStringValue(*key, u"BinaryFour", text));
    EXPECT_FALSE(queryStringValue(*key, u"Text", text, 8)) << "longer than the caller's limit";
    ASSERT_TRUE(queryStringValue(*key, u"Text", text));
    EXPECT_EQ(text, u"folder");
    ASSERT_TRUE(queryStringValue(*key, u"Embedded", text));
    // Reading ends at the first embedded NUL, so only "ab" comes back.
    EXPECT_EQ(text, u"ab");
    ASSERT_TRUE(queryStringValue(*key, u"Unterminated", text));
    // A string stored without a NUL still reads back whole.
    EXPECT_EQ(text, u"xy");
}

TEST(RegistryAccessor, TestStoreReplacesThePlatformStoreUntilReset) {
    MemoryRegistryStore memory;
    // Until it is reset, registry() hands out the injected store.
    setRegistryForTesting(&memory);
    { ASSERT_NE(registry().createKey(kProductKey), nullptr); }
    EXPECT_TRUE(memory.hasKey(kProductKey));
    setRegistryForTesting(nullptr);
    // After the reset with null, registry() no longer returns the memory store.
    EXPECT_NE(&registry(), static_cast<RegistryStore*>(&memory));
}

TEST(MemoryRegistryStore, InjectedFailuresChangeNothing) {
    MemoryRegistryStore store;
    { ASSERT_TRUE(setDwordValue(*store.createKey(kProductKey), u"MemoA", 1)); }
    // From here on, writes fail, deletes fail and then key creation fails, and none of them may
    // change what is stored.
    store.setFailWrites(true);
    auto key = store.createKey(kProductKey);
    EXPECT_FALSE(setDwordValue(*key, u"MemoA", 2));
    EXPECT_FALSE(key->deleteValue(u"MemoA"));
    store.setFailCreateKey(true);
    EXPECT_EQ(store.createKey(kMidiKey), nullptr);
    EXPECT_FALSE(store.hasKey(kMidiKey));
    const MemoryRegistryStore::Value* value = store.find(kProductKey, u"MemoA");
    ASSERT_NE(value, nullptr);
    // The stored bytes are still those of the first write of 1: four bytes, low byte first.
    EXPECT_EQ(value->bytes, (std::vector<uint8_t>{1, 0, 0, 0}));
}

}  // namespace
