// The platform registry on Windows: HKEY_CURRENT_USER through the wide Reg* functions.
#include "platform/os/platform_services.h"
#include "platform/os/win32_text.h"

#include <windows.h>

namespace tapestrine::os::platform {

namespace {
// Any status other than these three, such as access denied, becomes Failed.
RegResult resultOf(LONG status) {
    switch (status) {
        case ERROR_SUCCESS:
            return RegResult::Ok;
        case ERROR_FILE_NOT_FOUND:
            return RegResult::NotFound;
        case ERROR_MORE_DATA:
            return RegResult::MoreData;
        default:
            return RegResult::Failed;
    }
}

// Owns the open HKEY and closes it in the destructor.
class Win32Key final : public RegistryKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}
    ~Win32Key() override { RegCloseKey(key_); }

    RegResult querySize(std::u16string_view name, uint32_t& size, RegType& type) override {
        return query(name, nullptr, size, type);
    }

    RegResult query(std::u16string_view name, void* buffer, uint32_t& size, RegType& type) override {
        DWORD rawType = 0;
        // Without a buffer the capacity is forced to 0, so the call only reports size and type,
        // whatever the caller left in size.
        DWORD bytes = buffer ? size : 0;
        const LONG status =
            RegQueryValueExW(key_, detail::toWide(name).c_str(), nullptr, &rawType, static_cast<BYTE*>(buffer), &bytes);
        // RegQueryValueExW stores the needed byte count on success and on ERROR_MORE_DATA alike,
        // which is what the interface promises in size.
        size = bytes;
        // The raw type is cast unchecked; a type other than the three named ones fails the
        // helpers' type comparisons.
        type = RegType(rawType);
        return resultOf(status);
    }

    bool set(std::u16string_view name, RegType type, const void* bytes, uint32_t size) override {
        // Stores exactly the given bytes; a String value must already carry its NUL, as
        // setStringValue adds it.
        return RegSetValueExW(key_, detail::toWide(name).c_str(), 0, DWORD(type), static_cast<const BYTE*>(bytes),
                              size) == ERROR_SUCCESS;
    }

    bool deleteValue(std::u16string_view name) override {
        return RegDeleteValueW(key_, detail::toWide(name).c_str()) == ERROR_SUCCESS;
    }

private:
    HKEY key_;
};

class Win32Store final : public RegistryStore {
public:
    std::unique_ptr<RegistryKey> openKey(std::u16string_view path, RegAccess access) override {
        HKEY key = nullptr;
        // A key opened for Write lacks KEY_QUERY_VALUE, so its query calls fail.
        const REGSAM rights = access == RegAccess::Read ? KEY_QUERY_VALUE : KEY_SET_VALUE;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, detail::toWide(path).c_str(), 0, rights, &key) != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<Win32Key>(key);
    }

    std::unique_ptr<RegistryKey> createKey(std::u16string_view path) override {
        HKEY key = nullptr;
        // Creates missing keys along the path and opens with both write and query rights;
        // REG_OPTION_NON_VOLATILE keeps the key across restarts.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, detail::toWide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE | KEY_QUERY_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<Win32Key>(key);
    }
};
}  // namespace

RegistryStore& registryStore() {
    // Constructed on first call; Win32Store holds no state, so every caller shares it.
    static Win32Store store;
    return store;
}

}  // namespace tapestrine::os::platform
