// The running menu and file dialog, ended when a frame window closes.
#include "platform/gui/win32/modal_loops.h"

namespace tapestrine::gui::win32 {

namespace {
HWND openDialog = nullptr;
bool menuOpen = false;
}  // namespace

void setOpenDialog(HWND dialog) {
    openDialog = dialog;
}

void setMenuOpen(bool open) {
    menuOpen = open;
}

void endModalLoops() {
    if (menuOpen) EndMenu();
    if (openDialog && IsWindow(openDialog)) PostMessageW(openDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace tapestrine::gui::win32
