// Message boxes on Linux: there is no owner window to attach a dialog to, so the message goes to
// standard error as one line.
#include "platform/os/platform_services.h"
#include "platform/os/utf16.h"

#include <cstdio>
#include <string>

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
}  // namespace

void showMessageBox(void*, std::u16string_view text, std::u16string_view caption, MessageBoxIcon) {
    writeLine(utf16ToUtf8(text), utf16ToUtf8(caption));
}

void showMessageBoxA(void*, std::string_view text, std::string_view caption, MessageBoxIcon) {
    writeLine(text, caption);
}

}  // namespace tapestrine::os::platform
