// Shell-open on Windows: ShellExecuteW with the "open" verb.
#include "platform/os/platform_services.h"
#include "platform/os/win32_text.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

namespace tapestrine::os::platform {

intptr_t shellOpen(void* owner, std::u16string_view target) {
    const std::wstring wide = detail::toWide(target);
    HINSTANCE result = ShellExecuteW(static_cast<HWND>(owner), L"open", wide.c_str(), nullptr, nullptr, SW_SHOW);
    return reinterpret_cast<intptr_t>(result);
}

}  // namespace tapestrine::os::platform
