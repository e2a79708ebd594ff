// TextBox: the toolkit's own text box, drawn by the frame over the field that opened it and fed
// with the frame's keys (on Linux from the X11 window; headless from the test hooks below). It
// opens with the whole text selected, so typing replaces it; Backspace deletes; Return commits;
// Escape is ignored (the box stays open with what was typed); Tab is offered to the frame
// (text_box_keys.h decides these for every box); the text holds at most 255 bytes of UTF-8.
// Losing the focus (a click elsewhere, the window losing the keyboard) commits like Return.
//
// Callers: CFrame and CTextEdit on the GUI thread; tests through the hooks. Allocates.
#pragma once

#include <string>

#include "platform/gui/platform_text_edit.h"

class CDrawContext;
class CFrame;

namespace tapestrine::gui {

class TextBox : public IPlatformTextEdit {
public:
    static constexpr size_t kMaxBytes = 255;

    TextBox(CFrame* frame, IPlatformTextEditCallback* field);
    ~TextBox() override;
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    bool getText(char* buffer, int32_t maxSize) override;
    bool setText(UTF8StringPtr text) override;
    bool updateSize() override { return false; }

    // A key from the frame; true when the box used it.
    bool onKeyDown(VstKeyCode& key);
    // Paints the box: the field's back colour, the text in the field's font, the selection or caret.
    void draw(CDrawContext* context);
    const std::string& text() const { return current; }
    bool isAllSelected() const { return allSelected; }

    // Test hooks: what a user does at the keyboard (the two keys go through onKeyDown).
    void type(UTF8StringPtr utf8);
    void pressReturn();
    void pressEscape();
    // The keyboard went elsewhere: commits like Return, without the Return flag.
    void killFocus();

private:
    void insert(const std::string& utf8);
    void changed();

    CFrame* frame;
    std::string current;
    bool allSelected = true;
};

}  // namespace tapestrine::gui
