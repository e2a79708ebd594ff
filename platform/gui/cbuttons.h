// COnOffButton and CKickButton: the toolkit's two-state and momentary bitmap buttons.
//
// COnOffButton toggles between 0 and 1 on a left click and tells its listener inside an edit,
// before its idle work with style kPostListenerUpdate (1), after it with kPreListenerUpdate (0).
// It draws the top half of its bitmap while off and the bottom half while on.
// CKickButton holds an edit open from press to release; while the left button is held its value
// is the maximum inside the control (edges included) and the minimum outside; the release reports
// the maximum (when it was reached) and then the minimum. Return and space press and release it
// from the keyboard. It draws its bitmap from the offset, one picture lower while pressed.
//
// Callers: the frame and editors on the GUI thread. Nothing here allocates.
#pragma once

#include "platform/gui/ccontrol.h"

enum { kPreListenerUpdate = 0, kPostListenerUpdate = 1 };

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 int32_t style = kPreListenerUpdate);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    virtual int32_t getStyle() const { return style; }
    virtual void setStyle(int32_t newStyle) { style = newStyle; }

    CLASS_METHODS(COnOffButton, CControl)

protected:
    int32_t style;
};

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

    CLASS_METHODS(CKickButton, CControl)

protected:
    // The size rectangle with all four edges counted as inside.
    bool insideWithEdges(const CPoint& where) const;

    CPoint offset;
    CCoord heightOfOneImage;
    float entryState = 0;
};
