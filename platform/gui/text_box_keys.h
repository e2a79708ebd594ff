// What a key does to an open text box: one answer for the toolkit's own box (Linux, headless), the
// native box on Windows, and keys that reach the field through the frame or from the host, so the
// box behaves alike everywhere.
//
// Callers: the text boxes and CTextEdit, on the GUI thread. Allocates nothing.
#pragma once

#include "platform/gui/gui_constants.h"

namespace tapestrine::gui {

enum class TextBoxKey {
    kCommit,        // Return, Enter: the box closes and its text is committed
    kOfferToFrame,  // Tab: the frame's key handling may use it
    kKeep,          // Escape: taken and ignored, as a Windows EDIT window does; the box stays open
                    // with what was typed
    kEdit,          // everything else: the box's own editing (typing, Backspace, the caret)
};

inline TextBoxKey textBoxKeyOf(const VstKeyCode& key) {
    switch (key.virt) {
        case VKEY_RETURN:
        case VKEY_ENTER:
            return TextBoxKey::kCommit;
        case VKEY_TAB:
            return TextBoxKey::kOfferToFrame;
        case VKEY_ESCAPE:
            return TextBoxKey::kKeep;
        default:
            return TextBoxKey::kEdit;
    }
}

}  // namespace tapestrine::gui
