// CKnob and CAnimKnob: rotary controls. Dragging up or right raises the value (shift for fine
// steps, left + control resets to the default); the wheel and the arrow keys step by the wheel
// increment (a tenth of it with shift), each change reported inside an edit gesture. CAnimKnob
// draws one picture of a vertical strip chosen by the value.
//
// Callers: the frame and editors on the GUI thread. Nothing here allocates.
#pragma once

#include "platform/gui/ccontrol.h"
#include "platform/gui/cmovie_bitmap.h"

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    // Fine mode (shift held while dragging) divides the drag by this factor.
    virtual void setZoomFactor(float factor) { zoomFactor = factor; }
    virtual float getZoomFactor() const { return zoomFactor; }
    virtual void setColorHandle(const CColor& color) { colorHandle = color; }
    CColor getColorHandle() const { return colorHandle; }
    CBitmap* getHandleBitmap() const { return handle; }

    CLASS_METHODS(CKnob, CControl)

protected:
    // The value after a change of delta (a fraction of the full range), clamped, reported.
    void stepBy(float delta);

    CPoint offset;
    CBitmap* handle;
    float zoomFactor = 1.5f;
    CColor colorHandle = kWhiteCColor;

private:
    CPoint dragStart;
    float dragStartValue = 0;
    bool dragFine = false;
};

class CAnimKnob : public CKnob, public IMultiBitmapControl {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;

    CLASS_METHODS(CAnimKnob, CKnob)
};
