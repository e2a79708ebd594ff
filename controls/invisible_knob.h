// CInvisableKnob: a drag area that draws nothing, laid over a readout that other views draw.
//
// A drag counts upward movement twice and rightward movement once, and shapes each move's
// distance d into |d|^1.4 (whole units only), so fast strokes cover more of the range than slow
// ones; 1000 units cross the whole range (4000 with shift held from the press, 5000 when shift goes
// down mid-drag), and the value carries on where it is when the scale changes. Exactly left +
// control resets the default. The wheel steps the value by wheelFactor x the wheel increment per
// notch. Every user change reaches the listener inside an edit gesture; entering and leaving
// write the hover tag.
//
// Callers: the frame and the editor, GUI thread. The value may be stored from other threads
// through the toolkit's setValue (one aligned float). Nothing here allocates.
#pragma once

#include "controls/drag_scale.h"
#include "controls/hover_handlers.h"
#include "platform/gui/ccontrol.h"

class CInvisableKnob : public tapestrine::controls::WithSharedHover<CControl> {
public:
    CInvisableKnob(const CRect& size, CControlListener* listener, int32_t tag);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using WithSharedHover::onWheel;

    virtual void setWheelFactor(float factor) { wheelFactor = factor; }

    CLASS_METHODS(CInvisableKnob, CControl)

private:
    CPoint downPoint;
    bool dragging = false;  // from a drag's press to its release: only then do moves count
    tapestrine::controls::DragScale scale;
    CPoint prevPoint;
    // Press x plus the shaped distance so far; a whole number after every move.
    double accumX = 0;
    float wheelFactor = 0.01f;
};
