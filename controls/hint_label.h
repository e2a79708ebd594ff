// CVEKHitHintLabel2: the one-line hint label of the preset row. It shows a plain text, or, while
// the preset editor's idle finds the mouse over its hit area, the same kind of line as a link
// (underlined, in a link colour); a double click inside the hit area in link mode is reported to
// the listener with the value 1.0.
//
// The text and colour setters are the toolkit label's, which mark the label dirty only when the
// text or a colour channel changes, so the idle may set the same line on every pass. The link
// style is set on a font of the label's own (a copy made when the style changes), never on the
// shared standard font the label may have been given, which other views draw with. A double
// click is reported without an edit gesture, as the preset row's buttons report.
//
// Callers: the preset system's editor and the frame, on the GUI thread. Changing the style
// allocates the label's own font; setText allocates.
#pragma once

#include "platform/gui/cparam_display.h"

class CVEKHitHintLabel2 : public CTextLabel {
public:
    static constexpr CColor kDefaultFontColor{255, 255, 255, 180};

    // hitRect is in the coordinates of the label's own rectangle (the frame's).
    CVEKHitHintLabel2(const CRect& size, CControlListener* listener, int32_t tag, const CRect& hitRect,
                      UTF8StringPtr text, CBitmap* background, int32_t style);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // Font colour, underlined font, text; link mode on.
    virtual void setLinkText(UTF8StringPtr text, const CColor& color);
    // Font colour, normal font, text; link mode off.
    virtual void setPlainText(UTF8StringPtr text, const CColor& color);
    virtual CRect getHitRect() const { return hitRect; }

    bool isLinkMode() const { return linkMode; }

private:
    void setFontStyle(int32_t fontStyle);

    CRect hitRect;
    bool linkMode = false;
};
