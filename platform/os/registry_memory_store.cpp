// In-memory registry store for tests.
#include "platform/os/registry_memory_store.h"

#include "platform/os/registry_names.h"

#include <cstring>

namespace tapestrine::os {

// Keeps a reference to its store and the normalised path, and looks the key up again on every
// call, so it must not outlive the store.
class MemoryRegistryStore::Key final : public RegistryKey {
public:
    Key(MemoryRegistryStore& store, std::u16string path, bool canRead, bool canWrite)
        : store_(store), path_(std::move(path)), canRead_(canRead), canWrite_(canWrite) {}

    RegResult querySize(std::u16string_view name, uint32_t& size, RegType& type) override {
        return query(name, nullptr, size, type);
    }

    // As on Win32, size always reports the value's byte count; with no buffer (querySize) only
    // size and type are filled, and MoreData copies nothing.
    RegResult query(std::u16string_view name, void* buffer, uint32_t& size, RegType& type) override {
        if (!canRead_) return RegResult::Failed;
        const Value* value = store_.find(path_, name);
        if (!value) return RegResult::NotFound;
        const uint32_t capacity = size;
        size = uint32_t(value->bytes.size());
        type = value->type;
        if (!buffer) return RegResult::Ok;
        if (capacity < value->bytes.size()) return RegResult::MoreData;
        // The empty check keeps a possibly null vector data pointer away from memcpy.
        if (!value->bytes.empty()) std::memcpy(buffer, value->bytes.data(), value->bytes.size());
        return RegResult::Ok;
    }

    bool set(std::u16string_view name, RegType type, const void* bytes, uint32_t size) override {
        // Failure injection rejects before any change; a size of 0 with null bytes is accepted and
        // stores an empty value.
        if (!canWrite_ || store_.failWrites_ || (size > 0 && !bytes)) return false;
        auto key = store_.keys_.find(path_);
        if (key == store_.keys_.end()) return false;
        const auto* first = static_cast<const uint8_t*>(bytes);
        // Because the name is folded, "Gain" and "GAIN" replace the same entry; the bytes are
        // copied into the store.
        key->second[detail::foldName(name)] = Value{type, std::vector<uint8_t>(first, first + size)};
        return true;
    }

    bool deleteValue(std::u16string_view name) override {
        if (!canWrite_ || store_.failWrites_) return false;
        auto key = store_.keys_.find(path_);
        // False both when the value was already absent and when the key is gone, matching the
        // interface.
        return key != store_.keys_.end() && key->second.erase(detail::foldName(name)) > 0;
    }

private:
    MemoryRegistryStore& store_;
    std::u16string path_;
    bool canRead_;
    bool canWrite_;
};

// Read gives a key that can only query and Write one that can only set or delete; only createKey
// gives both.
std::unique_ptr<RegistryKey> MemoryRegistryStore::openKey(std::u16string_view path, RegAccess access) {
    std::u16string normal = detail::normaliseKeyPath(path);
    if (!hasKey(normal)) return nullptr;
    return std::make_unique<Key>(*this, std::move(normal), access == RegAccess::Read, access == RegAccess::Write);
}

std::unique_ptr<RegistryKey> MemoryRegistryStore::createKey(std::u16string_view path) {
    if (failCreateKey_) return nullptr;
    std::u16string normal = detail::normaliseKeyPath(path);
    // Parents exist whenever a child does, as in the registry.
    std::u16string prefix;
    // For "A\B\C" this adds "a", "a\b" and "a\b\c"; try_emplace leaves keys that already exist,
    // and their values, untouched.
    for (std::u16string_view part : detail::splitKeyPath(normal)) {
        if (!prefix.empty()) prefix += u'\\';
        prefix += part;
        keys_.try_emplace(prefix);
    }
    // An empty or all-backslash path normalises to "", which the loop never adds; this line makes
    // the root a key too.
    keys_.try_emplace(normal);
    return std::make_unique<Key>(*this, std::move(normal), true, true);
}

// Normalises again, so test assertions may pass paths in any case or with doubled backslashes.
const MemoryRegistryStore::Value* MemoryRegistryStore::find(std::u16string_view path, std::u16string_view name) const {
    auto key = keys_.find(detail::normaliseKeyPath(path));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.find(detail::foldName(name));
    return value == key->second.end() ? nullptr : &value->second;
}

bool MemoryRegistryStore::hasKey(std::u16string_view path) const {
    return keys_.count(detail::normaliseKeyPath(path)) > 0;
}

}  // namespace tapestrine::os
