// The Win32 registry store against the real registry: values round trip with their types and exact
// byte counts, and the rules that the Linux stores imitate (access rights, missing values, small
// buffers, case-insensitive names) hold here too.
#include "platform/os/registry.h"
#include "wine_check.h"

#include <windows.h>
#include <cstring>
#include <vector>

using namespace tapestrine::os;

namespace {

// The test values live under HKEY_CURRENT_USER at this path, and the MIDI values in a subkey of
// it.
const std::u16string kKey = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine";
const std::u16string kMidiKey = kKey + u"\\MIDI";

// Reads a value with the raw API, independent of the store under test.
bool rawQuery(const std::u16string& path, const wchar_t* name, DWORD& type, std::vector<uint8_t>& bytes) {
    HKEY key = nullptr;
    // Converts each char16_t unit to one wchar_t. Both are UTF-16 on Windows, so the path is
    // unchanged.
    const std::wstring widePath(path.begin(), path.end());
    if (RegOpenKeyExW(HKEY_CURRENT_USER, widePath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // The first query asks only for the size, and the second reads that many bytes into the sized
    // vector.
    bool ok = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    bytes.assign(size, 0);
    ok = ok && RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

}  // namespace

int main() {
    RegistryStore& store = registry();
    // Opening a missing key for reading must give null.
    WINE_CHECK(store.openKey(kKey + u"\\NoSuchKey", RegAccess::Read) == nullptr);

    std::vector<uint8_t> blob(300);
    // 300 bytes of i * 7 mod 256, so any wrong length or shifted byte shows in the raw comparison.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = uint8_t(i * 7);
    const std::u16string folder = u"C:\\Presets\\caf\u00e9\\";
    {
        // Both keys live in an inner scope, so their objects are gone before the raw API reads the
        // values.
        auto key = store.createKey(kKey);
        WINE_CHECK(key != nullptr);
        if (!key) return winecheck::finish("os_registry");
        WINE_CHECK(key->set(u"DefaultPreset", RegType::Binary, blob.data(), uint32_t(blob.size())));
        WINE_CHECK(setStringValue(*key, u"CurrDir", folder));
        auto midi = store.createKey(kMidiKey);
        WINE_CHECK(midi && setDwordValue(*midi, u"MIDI CC - 001", 0xDA));
    }

    DWORD type = 0;
    std::vector<uint8_t> bytes;
    WINE_CHECK(rawQuery(kKey, L"DefaultPreset", type, bytes) && type == REG_BINARY && bytes == blob);
    // REG_SZ holds the UTF-16 text with its terminator, (length + 1) * 2 bytes. The 16-character
    // folder gives 34 bytes.
    WINE_CHECK(rawQuery(kKey, L"CurrDir", type, bytes) && type == REG_SZ && bytes.size() == (folder.size() + 1) * 2 &&
               std::memcmp(bytes.data(), folder.c_str(), bytes.size()) == 0);
    WINE_CHECK(rawQuery(kMidiKey, L"MIDI CC - 001", type, bytes) && type == REG_DWORD && bytes.size() == 4);

    auto reader = store.openKey(kKey, RegAccess::Read);
    WINE_CHECK(reader != nullptr);
    if (reader) {
        std::u16string text;
        // The name is asked for in lower case, so this checks that value names match regardless of
        // case.
        WINE_CHECK(queryStringValue(*reader, u"currdir", text) && text == folder);
        uint32_t size = 0;
        RegType regType{};
        WINE_CHECK(reader->querySize(u"DefaultPreset", size, regType) == RegResult::Ok && size == blob.size() &&
                   regType == RegType::Binary);
        uint8_t small[8];
        size = sizeof small;
        // An 8-byte buffer for the 300-byte value gives MoreData, and size is set to the 300 bytes
        // needed.
        WINE_CHECK(reader->query(u"DefaultPreset", small, size, regType) == RegResult::MoreData && size == 300);
        // A missing value reports NotFound rather than Failed.
        WINE_CHECK(reader->querySize(u"DefaultBank", size, regType) == RegResult::NotFound);
        // A key opened for reading refuses writes.
        WINE_CHECK(!setDwordValue(*reader, u"Other", 1));
    }
    auto midi = store.openKey(kMidiKey, RegAccess::Read);
    uint32_t cc = 0;
    WINE_CHECK(midi && queryDwordValue(*midi, u"MIDI CC - 001", cc) && cc == 0xDA);

    auto writer = store.openKey(kKey, RegAccess::Write);
    WINE_CHECK(writer != nullptr);
    if (writer) {
        uint32_t size = 0;
        RegType regType{};
        // A write-only key cannot be queried, so the answer is Failed, not NotFound.
        WINE_CHECK(writer->querySize(u"DefaultPreset", size, regType) == RegResult::Failed);
        WINE_CHECK(writer->deleteValue(u"DefaultPreset"));
        // A second delete fails because the value is gone; the raw query below confirms it.
        WINE_CHECK(!writer->deleteValue(u"DefaultPreset"));
    }
    WINE_CHECK(!rawQuery(kKey, L"DefaultPreset", type, bytes));
    return winecheck::finish("os_registry");
}
