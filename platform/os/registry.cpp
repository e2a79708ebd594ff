// The process-wide registry accessor and the typed value helpers.
#include "platform/os/registry.h"

#include "platform/os/platform_services.h"
#include "platform/os/test_seam.h"

#include <vector>

namespace tapestrine::os {

namespace {
// registry() checks this seam before the platform store; setRegistryForTesting fills or clears it.
TestSeam<RegistryStore> testStore;
}

RegistryStore& registry() {
    if (RegistryStore* store = testStore.get()) return *store;
    return platform::registryStore();
}

void setRegistryForTesting(RegistryStore* store) {
    testStore.set(store);
}

bool setStringValue(RegistryKey& key, std::u16string_view name, std::u16string_view text) {
    // The copy gets the terminating NUL that the String layout counts in its size: u"ab" becomes 3
    // units, 6 bytes.
    std::u16string withNul(text);
    withNul.push_back(u'\0');
    const size_t bytes = withNul.size() * sizeof(char16_t);
    // A byte count that would not fit the 32-bit size is refused rather than truncated.
    if (bytes > UINT32_MAX) return false;
    return key.set(name, RegType::String, withNul.data(), uint32_t(bytes));
}

bool setDwordValue(RegistryKey& key, std::u16string_view name, uint32_t value) {
    return key.set(name, RegType::Dword, &value, sizeof value);
}

bool queryDwordValue(RegistryKey& key, std::u16string_view name, uint32_t& value) {
    // With the capacity fixed at 4, a longer value answers MoreData and fails, and value is left
    // untouched on every failure.
    uint32_t result = 0;
    uint32_t size = sizeof result;
    RegType type{};
    if (key.query(name, &result, size, type) != RegResult::Ok || type != RegType::Dword || size != sizeof result)
        return false;
    value = result;
    return true;
}

bool queryStringValue(RegistryKey& key, std::u16string_view name, std::u16string& text, uint32_t maxBytes) {
    uint32_t size = 0;
    RegType type{};
    // The size is fetched first so an oversized value is rejected before any allocation.
    if (key.querySize(name, size, type) != RegResult::Ok || type != RegType::String || size > maxBytes) return false;
    // One extra zeroed unit guarantees the scan below ends even when the stored bytes hold no NUL;
    // an odd byte count loses its last byte in the division.
    std::vector<char16_t> units(size / sizeof(char16_t) + 1, u'\0');
    uint32_t got = size;
    if (key.query(name, units.data(), got, type) != RegResult::Ok || type != RegType::String) return false;
    // A value may have changed size between the two calls; trust only what was read.
    const size_t count = got / sizeof(char16_t);
    size_t length = 0;
    while (length < count && units[length] != u'\0') ++length;
    text.assign(units.data(), length);
    return true;
}

}  // namespace tapestrine::os
