// Message boxes on Windows: modal, OK button only.
#include "platform/os/platform_services.h"
#include "platform/os/win32_text.h"

#include <windows.h>
#include <string>

namespace tapestrine::os::platform {

namespace {
// Only Error adds an icon; any other MessageBoxIcon value gives a plain box with just the OK
// button.
UINT styleFor(MessageBoxIcon icon) {
    return MB_OK | (icon == MessageBoxIcon::Error ? MB_ICONERROR : 0);
}
}  // namespace

void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon) {
    // MessageBoxW returns only after the user closes the box, so the calling thread waits; owner
    // becomes the parent window handle unchanged.
    MessageBoxW(static_cast<HWND>(owner), detail::toWide(text).c_str(), detail::toWide(caption).c_str(),
                styleFor(icon));
}

void showMessageBoxA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    MessageBoxA(static_cast<HWND>(owner), std::string(text).c_str(), std::string(caption).c_str(), styleFor(icon));
}

}  // namespace tapestrine::os::platform
