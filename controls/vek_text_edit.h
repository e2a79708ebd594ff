// CVEKTextEdit: the preset-name field. A toolkit text edit that draws its text over the piece of
// the editor's background image under it (the background bitmap from the back offset; no back
// colour without a bitmap) and, when it takes the focus, opens a text box over it: on Windows the
// native box VEKSystemBoxWin32 on the frame's window, elsewhere (and on a frame without a window)
// the toolkit's own box. While the box is open the field draws no text. The box's text is
// committed by the toolkit text edit when the focus goes: a changed text reaches the listener in
// an edit gesture, an unchanged one not at all.
//
// The wheel changes the value (never the text) in wheelSteps steps over 0..1 and reports it inside
// an edit, box open or not.
//
// Callers: the preset system's editor and the frame, on the GUI thread. Opening a box allocates.
#pragma once

#include "platform/gui/ctext_edit.h"

class CVEKTextEdit : public CTextEdit {
public:
    CVEKTextEdit(const CRect& size, CControlListener* listener, int32_t tag, UTF8StringPtr text, CBitmap* background,
                 int32_t style, bool useArialFace);
    ~CVEKTextEdit() override;

    void draw(CDrawContext* context) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CTextEdit::onWheel;
    void looseFocus() override;
    void takeFocus() override;

    virtual bool isEditBoxOpen() const { return editBoxOpen; }
    // The box's text colour from now on, in place of the field's font colour.
    virtual void setEditTextColor(const CColor& color);
    // Moves the native box by point from its place over the field (read each time a box opens).
    virtual void setEditPoint(const CPoint& point);
    // Values of the wheel: n steps over 0..1; below 2 counts as 2.
    virtual void setWheelSteps(int32_t n);

    // The box's text colour: the one set by setEditTextColor, else the font colour.
    CColor platformGetFontColor() const override;

    bool getUseArialFace() const { return useArialFace; }
    CPoint getEditPoint() const { return editPoint; }
    int32_t getWheelSteps() const { return wheelSteps; }

private:
    bool useArialFace;
    bool editTextColorSet = false;
    CColor editTextColor{255, 255, 255, 255};
    CPoint editPoint;
    int32_t wheelSteps = 2;
    bool editBoxOpen = false;
};
