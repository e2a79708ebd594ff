// Modal message boxes for errors the user must see (a manual that cannot be opened, a bad MIDI
// settings file, a missing processor feature, a plug-in library that cannot be loaded).
//
// Windows: MessageBoxW / MessageBoxA with MB_OK, waiting until the user closes the box.
// Linux: one line on standard error ("caption: text"; just the text when the caption is empty)
// and, with a display, a window of the desktop's dialog program (zenity, kdialog or xmessage),
// which the caller does not wait for.
// Callers: GUI thread, or the host's thread while creating an effect; never the audio thread.
// May allocate.
#pragma once

#include <string_view>

namespace tapestrine::os {

enum class MessageBoxIcon {
    None,
    Error,  // MB_ICONERROR
};

// owner: the native parent window (HWND on Windows) or nullptr for none.
void showMessageBox(void* owner, std::u16string_view text, std::u16string_view caption,
                    MessageBoxIcon icon = MessageBoxIcon::None);
// Narrow text (MessageBoxA on Windows; taken as UTF-8 on Linux).
void showMessageBoxA(void* owner, std::string_view text, std::string_view caption,
                     MessageBoxIcon icon = MessageBoxIcon::None);

// Test seam: receives every message box instead of the platform.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual void show(void* owner, std::u16string_view text, std::u16string_view caption, MessageBoxIcon icon) = 0;
    virtual void showA(void* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) = 0;
};

// nullptr restores the platform's message box. The caller keeps ownership.
void setMessageBoxForTesting(MessageBoxPresenter* presenter);

}  // namespace tapestrine::os
