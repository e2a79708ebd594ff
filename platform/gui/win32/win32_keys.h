// Internal to the Windows backend: virtual keys, key messages and mouse-message flags in the
// toolkit's terms.
//
// Callers: the frame window's procedure and the native text box's EDIT window procedure, GUI
// thread (the key state is the thread's). Allocates nothing.
#pragma once

#include "platform/gui/gui_constants.h"
#include "platform/gui/win32/win32_api.h"

namespace tapestrine::gui::win32 {

// The key of a WM_KEYDOWN or WM_KEYUP message (its virtual key) as the plug-in interface codes it,
// with the modifiers held as the message was read.
VstKeyCode keyCodeOf(WPARAM virtualKey);
// Modifier bits (kShift, kControl, kAlt) held as the current message was read.
int32_t heldModifiers();
// Held buttons (kLButton, kMButton, kRButton) of a mouse message's MK_ flags.
int32_t buttonsOf(WPARAM flags);
// Modifier bits of a mouse message: shift and control from its MK_ flags (so a message posted with
// them counts as a real modified click), alt as held when it was read.
int32_t mouseModifiersOf(WPARAM flags);

}  // namespace tapestrine::gui::win32
