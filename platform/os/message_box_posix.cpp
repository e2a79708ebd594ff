// Message boxes on Linux: one line on standard error, and, where there is a display, a window of the
// desktop's dialog program (zenity, else kdialog, else xmessage) that the user closes. The window
// runs on its own: the caller, often the host's GUI thread, does not wait for it.
#include "platform/os/platform_services.h"
#include "platform/os/spawn_detached_posix.h"
#include "platform/os/utf16.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tapestrine::os::platform {

namespace {
void writeLine(std::string_view text, std::string_view caption) {
    std::string line;
    if (!caption.empty()) {
        line.append(caption);
        line += ": ";
    }
    line.append(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The first dialog program there is shows the message; kdialog stands over owner (an X11 window).
void showWindow(void* owner, const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    if (!displayPresent()) return;
    const bool error = icon == MessageBoxIcon::Error;
    std::vector<std::string> kdialog = {"kdialog", "--title", caption, error ? "--error" : "--msgbox", text};
    if (owner) kdialog.insert(kdialog.begin() + 1, {"--attach", std::to_string(reinterpret_cast<uintptr_t>(owner))});
    const std::vector<std::string> programs[] = {
        {"zenity", error ? "--error" : "--info", "--no-markup", "--title=" + caption, "--text=" + text},
        kdialog,
        {"xmessage", "-center", "-title", caption, text},
    };
    // Their complaints (a display that refuses them, say) are not the host's output.
    for (const std::vector<std::string>& argv : programs) {
        if (spawnDetached(argv, false) != ENOENT) return;
    }
}

void show(void* owner, const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    writeLine(text, caption);
    showWindow(owner, text, caption, icon);
}
}  // namespace

void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon) {
    show(owner, utf16ToUtf8(text), utf16ToUtf8(caption), icon);
}

void showMessageBoxA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    show(owner, std::string(text), std::string(caption), icon);
}

}  // namespace tapestrine::os::platform
