// The option menu's pop-up on Windows: a TrackPopupMenu below the menu control, in columns of the
// request's length, the current entry checked, the titles shown literally. The menu runs its own
// message loop; when the host closes the editor meanwhile, the frame's window ends the menu and
// nothing counts as picked.
#include "platform/gui/menu_popup.h"
#include "platform/gui/win32/modal_loops.h"

namespace tapestrine::gui::platform {

namespace {

// A menu takes "&" as the mark of the next character's access key; "&&" shows one "&". Titles
// (program names among them, which users type) are shown as they are.
std::wstring itemTextOf(const std::string& title) {
    std::wstring text;
    for (const wchar_t c : win32::wideOf(title.c_str())) {
        if (c == L'&') text += L'&';
        text += c;
    }
    return text;
}

class Win32MenuPopup final : public MenuPopupBackend {
public:
    int32_t popup(const MenuPopupRequest& request) override {
        HWND owner = static_cast<HWND>(request.parentWindow);
        if (!owner || !IsWindow(owner) || request.entries.empty()) return -1;
        HMENU menu = CreatePopupMenu();
        if (!menu) return -1;
        const auto count = static_cast<int32_t>(request.entries.size());
        for (int32_t index = 0; index < count; ++index) {
            const MenuPopupEntry& entry = request.entries[static_cast<size_t>(index)];
            UINT flags = entry.separator ? MF_SEPARATOR : MF_STRING;
            if (!entry.enabled) flags |= MF_GRAYED;
            if (entry.checked || index == request.current) flags |= MF_CHECKED;
            if (request.itemsPerColumn > 0 && index > 0 && index % request.itemsPerColumn == 0)
                flags |= MF_MENUBARBREAK;
            // Commands count from 1: TrackPopupMenu answers 0 for no pick.
            const std::wstring title = itemTextOf(entry.title);
            AppendMenuW(menu, flags, static_cast<UINT_PTR>(index) + 1, entry.separator ? nullptr : title.c_str());
        }
        POINT at{static_cast<LONG>(request.anchor.left), static_cast<LONG>(request.anchor.bottom)};
        ClientToScreen(owner, &at);
        win32::setMenuOpen(true);
        const int command = static_cast<int>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x,
                           at.y, 0, owner, nullptr));
        win32::setMenuOpen(false);
        DestroyMenu(menu);
        if (!IsWindow(owner) || command <= 0 || command > count) return -1;
        return command - 1;
    }
};

}  // namespace

MenuPopupBackend& menuPopup() {
    static Win32MenuPopup popup;
    return popup;
}

}  // namespace tapestrine::gui::platform
