// Per-user configuration store with the semantics of the Windows registry under HKEY_CURRENT_USER.
//
// Callers: the preset system (defaults, memories, last paths), the effect (MIDI controller map under
// the sub-key "MIDI") and the effect editor. They run on the host's GUI thread or in the effect's
// constructor/destructor, never on the audio thread: every call here may allocate and touch the disk.
//
// Key paths use backslashes ("SOFTWARE\\Maker\\Product\\MIDI"). Key and value names match without
// regard to ASCII case, as on Windows. Strings are UTF-16 (char16_t; wchar_t is 4 bytes on Linux) and
// a String value's byte count includes its 2-byte NUL, exactly as the caller passes it to set().
//
// Implementations: Win32 (Reg*W), a file-backed store for POSIX systems (registry_file_store.h) and an
// in-memory store for tests (registry_memory_store.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tapestrine::os {

// The numeric values are the Win32 REG_* codes, so values read on Windows keep their meaning.
enum class RegType : uint32_t {
    String = 1,  // REG_SZ
    Binary = 3,  // REG_BINARY
    Dword = 4,   // REG_DWORD
};

enum class RegResult {
    Ok,
    NotFound,  // no such value
    MoreData,  // the buffer is smaller than the value; size holds the value's size
    Failed,
};

// An open key. Destroying it closes the key.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // Size in bytes and type of a value without reading it.
    virtual RegResult querySize(std::u16string_view name, uint32_t& size, RegType& type) = 0;
    // Reads a value. In: size = capacity of buffer. Out: size = the value's size in bytes (also on
    // MoreData, when nothing is copied).
    virtual RegResult query(std::u16string_view name, void* buffer, uint32_t& size, RegType& type) = 0;
    // Creates or replaces a value with exactly these bytes.
    virtual bool set(std::u16string_view name, RegType type, const void* bytes, uint32_t size) = 0;
    // False when the value is missing or cannot be removed.
    virtual bool deleteValue(std::u16string_view name) = 0;
};

enum class RegAccess {
    Read,   // KEY_QUERY_VALUE
    Write,  // KEY_SET_VALUE (set and delete values of an existing key)
};

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // Opens an existing key; null when it does not exist or cannot be opened.
    virtual std::unique_ptr<RegistryKey> openKey(std::u16string_view path, RegAccess access) = 0;
    // Opens a key for reading and writing, creating it and its parents when missing; null on failure.
    virtual std::unique_ptr<RegistryKey> createKey(std::u16string_view path) = 0;
};

// The process-wide store: the test store when one is set, else the platform's store.
RegistryStore& registry();
// Replaces the process-wide store (tests only); nullptr restores the platform's store. The caller
// keeps ownership and must reset it before the store dies.
void setRegistryForTesting(RegistryStore* store);

// Helpers for the three value shapes the product uses.
// Writes text plus its NUL; the byte count is (length + 1) * 2.
bool setStringValue(RegistryKey& key, std::u16string_view name, std::u16string_view text);
bool setDwordValue(RegistryKey& key, std::u16string_view name, uint32_t value);
// False unless the value exists, is a Dword and is exactly 4 bytes long.
bool queryDwordValue(RegistryKey& key, std::u16string_view name, uint32_t& value);
// Reads a String value up to its first NUL (a value without NUL is taken whole). False when the value
// is missing, not a String or longer than maxBytes.
bool queryStringValue(RegistryKey& key, std::u16string_view name, std::u16string& text, uint32_t maxBytes = 65536);

}  // namespace tapestrine::os
