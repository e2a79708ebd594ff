// The Windows builds' native text box for CVEKTextEdit, without the window system's headers.
//
// Callers: CVEKTextEdit::takeFocus on the GUI thread (Windows only). Allocates the box.
#pragma once

#include "platform/gui/platform_text_edit.h"

// A VEKSystemBoxWin32 over field on the frame's window parentWindow (an HWND), holding one
// reference for the caller.
IPlatformTextEdit* createVEKSystemBoxWin32(void* parentWindow, IPlatformTextEditCallback* field);
