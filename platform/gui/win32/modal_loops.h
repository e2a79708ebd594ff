// Internal to the Windows backend: the pop-up menu and the file dialogs run message loops of their
// own inside a frame's event handler, and the host may close the editor from inside them. The frame
// window ends whatever of them is running when it closes, so that the handler gets its answer (none
// picked, cancelled) and returns.
//
// Callers: the backend on the GUI thread. Allocates nothing.
#pragma once

#include "platform/gui/win32/win32_api.h"

namespace tapestrine::gui::win32 {

// The dialog a file dialog runs (null when it has ended).
void setOpenDialog(HWND dialog);
// A pop-up menu runs (true) or has ended (false).
void setMenuOpen(bool open);
// Ends the running menu and cancels the running dialog, if any.
void endModalLoops();

}  // namespace tapestrine::gui::win32
