// Internal to the X11 window: X key events and button masks in the toolkit's terms.
#pragma once

#include <X11/Xlib.h>

#include "platform/gui/gui_constants.h"

namespace tapestrine::gui::x11 {

// The key of a KeyPress or KeyRelease event as the plug-in interface codes it.
VstKeyCode keyCodeOf(XKeyEvent& event);
// Modifier bits (kShift, kControl, kAlt) of an X state mask.
int32_t modifiersOf(unsigned int state);
// Held buttons (kLButton, kMButton, kRButton) and modifiers of an X state mask.
int32_t buttonsOf(unsigned int state);

}  // namespace tapestrine::gui::x11
