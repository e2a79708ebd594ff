// CTextEdit: a text label the user can type into. A left click gives it the keyboard focus,
// which opens a text box over it (the frame's own, or one a derived class makes); when the focus
// goes (Return, a click elsewhere, the window losing the keyboard) the box's text is taken back
// and, when it differs from the text before, reported inside an edit gesture. Escape leaves the
// box open with what was typed. The text holds at most 255 bytes of UTF-8.
//
// Callers: the frame and editors on the GUI thread. Opening a box and setText allocate.
#pragma once

#include "platform/gui/cparam_display.h"
#include "platform/gui/platform_text_edit.h"

class CTextEdit : public CTextLabel, public IPlatformTextEditCallback {
public:
    static constexpr size_t kMaxTextBytes = 255;

    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, const int32_t style = 0);
    // A copy has no box open.
    CTextEdit(const CTextEdit& other);
    ~CTextEdit() override;

    // Cut to 255 bytes (never inside a character); an open box shows the new text too.
    void setText(UTF8StringPtr txt) override;
    using CTextLabel::getText;
    // Copies the text and its NUL into txt, which holds at least 256 bytes.
    void getText(char* txt) const;

    // While a box is open only the background is drawn; the box shows the text.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool wasReturnPressed() const { return bWasReturnPressed; }
    IPlatformTextEdit* getPlatformTextEdit() const { return platformControl; }

    CColor platformGetBackColor() const override { return backColor; }
    CColor platformGetFontColor() const override { return fontColor; }
    CFontRef platformGetFont() const override { return fontID; }
    CHoriTxtAlign platformGetHoriTxtAlign() const override { return horiTxtAlign; }
    UTF8StringPtr platformGetText() const override { return text.c_str(); }
    CRect platformGetSize() const override { return size; }
    void platformLooseFocus(bool returnPressed) override;
    bool platformOnKeyDown(VstKeyCode& key) override;

    CLASS_METHODS(CTextEdit, CParamDisplay)

protected:
    IPlatformTextEdit* platformControl = nullptr;
    bool bWasReturnPressed = false;
};
