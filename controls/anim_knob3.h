// CAnimKnob3 and CAnimKnob3_5: the editor's rotary knobs, one frame of a vertical strip chosen by
// the value (the nearest frame).
//
// A drag measures rightward plus upward movement from the press point; sensitivity x 1000 pixels
// cross the whole range, ten times as many (the fine factor) while shift is held, and the value
// carries on from where it is when shift goes down or up. Control or a double-click sets the
// default value (CAnimKnob3_5 steps through its value list instead). Each wheel notch moves the
// value by a fixed step, a quarter of it with shift. Every user change reaches the listener inside
// an edit gesture; the arrow keys are the toolkit knob's. Entering and leaving write the hover tag.
//
// Callers: the frame and the editor, GUI thread. The value may be stored from other threads
// through the toolkit's setValue (one aligned float). Nothing here allocates.
#pragma once

#include "controls/drag_scale.h"
#include "controls/hover_handlers.h"
#include "controls/value_list.h"
#include "platform/gui/cknob.h"

class CAnimKnob3 : public tapestrine::controls::WithSharedHover<CAnimKnob> {
public:
    CAnimKnob3(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
               CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using WithSharedHover::onWheel;

    virtual void setSensitivity(float value) { sensitivity = value; }
    virtual void setFineFactor(float value) { fineFactor = value; }
    virtual void setFineMode(bool state) { fineMode = state; }
    virtual bool isFineMode() const { return fineMode; }
    // The value on the strip's frame grid, or on a grid fineFactor times finer in fine mode.
    virtual float getQuantizedValue() const;
    virtual void setWheelStep(float value) { wheelStep = value; }
    virtual void setFineWheelFactor(float value) { fineWheelFactor = value; }
    // True from a press to its release, and while a reset or a wheel step is reported.
    virtual bool isDragging() const { return dragging; }

    CLASS_METHODS(CAnimKnob3, CAnimKnob)

protected:
    // Opens the edit of a left press on a knob with a listener; false (not handled) otherwise.
    bool openPress(const CButtonState& buttons);
    // Control or a double-click, whatever else is held.
    static bool isResetPress(const CButtonState& buttons);
    // Sets value (unclamped), reports it when it changed and closes the press's edit.
    CMouseEventResult finishReset(float value);
    // Takes the anchor and the scale, then handles the press point as the first move.
    CMouseEventResult startDrag(CPoint& where, const CButtonState& buttons);

private:
    float dragRangeFor(const CButtonState& buttons) const;

    float wheelStep = 1.0f / 24.0f;
    float fineWheelFactor = 0.25f;
    tapestrine::controls::DragScale scale;
    CPoint downPoint;
    float sensitivity = 0.25f;
    float fineFactor = 10.0f;
    bool fineMode = false;
    bool dragging = false;
};

// The knob whose control or double-click steps through a list of up to five values.
class CAnimKnob3_5 : public CAnimKnob3 {
public:
    using CAnimKnob3::CAnimKnob3;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    virtual void setListValue(float value, int32_t index) { list.set(value, index); }
    virtual float nextListValue() { return list.next(); }

    CLASS_METHODS(CAnimKnob3_5, CAnimKnob3)

private:
    tapestrine::controls::ValueList list;
};
