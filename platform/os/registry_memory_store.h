// In-memory registry store for tests: same name matching and byte-exact values as the real stores,
// plus switches to make key creation or value writes fail. Not thread-safe; tests drive it from one
// thread. Allocates.
#pragma once

#include "platform/os/registry.h"

#include <map>
#include <vector>

namespace tapestrine::os {

class MemoryRegistryStore final : public RegistryStore {
public:
    struct Value {
        RegType type = RegType::Binary;
        std::vector<uint8_t> bytes;
    };

    std::unique_ptr<RegistryKey> openKey(std::u16string_view path, RegAccess access) override;
    std::unique_ptr<RegistryKey> createKey(std::u16string_view path) override;

    // Failure injection: createKey answers null / set answers false without changing anything.
    void setFailCreateKey(bool fail) { failCreateKey_ = fail; }
    void setFailWrites(bool fail) { failWrites_ = fail; }

    // Direct inspection for assertions; null when the key or value is missing.
    const Value* find(std::u16string_view path, std::u16string_view name) const;
    bool hasKey(std::u16string_view path) const;

private:
    class Key;
    using Values = std::map<std::u16string, Value>;  // by folded name
    std::map<std::u16string, Values> keys_;          // by folded, normalised path
    bool failCreateKey_ = false;
    bool failWrites_ = false;
};

}  // namespace tapestrine::os
