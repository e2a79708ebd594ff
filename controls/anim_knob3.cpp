// The rotary knobs: nearest-frame drawing, the linear drag with its fine scale, reset or list step
// on control or double-click, and the fixed wheel step.
#include "controls/anim_knob3.h"

#include <cmath>

#include "platform/gui/cbitmap.h"

CAnimKnob3::CAnimKnob3(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                       int32_t frameHeight, CBitmap* background, const CPoint& offset)
    : WithSharedHover(size, listener, tag, frameCount, static_cast<CCoord>(frameHeight), background, offset) {}

// Frames are picked by rounding (subPixmaps - 1) × value to the nearest whole frame, and the strip
// is shifted up by that many frame heights; any value at or below zero shows the first frame.
void CAnimKnob3::draw(CDrawContext* context) {
    CCoord y = 0;
    if (value > 0) {
        // Adding 0.5 before truncating rounds to the nearest frame: with 64 frames and value 0.5,
        // 63 × 0.5 + 0.5 = 32.0 gives frame 32, and value 0.01 gives 1.13, frame 1.
        const float frame = static_cast<float>(subPixmaps - 1) * value + 0.5f;
        y = std::trunc(frame) * heightOfOneImage;
    }
    if (background) background->draw(context, size, CPoint(0, y), 1.0f);
    // Cleared once drawn, so the knob is repainted only after something marks it dirty again.
    setDirty(false);
}

// With 25 frames (24 steps) and value 0.51, 12.24 rounds to 12 and gives 0.5; in fine mode with
// factor 10 the grid has 240 steps, 122.4 rounds to 122 and gives about 0.508.
float CAnimKnob3::getQuantizedValue() const {
    const float steps = static_cast<float>(subPixmaps - 1);
    if (isFineMode()) {
        const double onGrid = std::trunc(static_cast<double>(steps * value * fineFactor) + 0.5);
        return static_cast<float>(onGrid) / (fineFactor * steps);
    }
    return static_cast<float>(std::trunc(static_cast<double>(steps * value) + 0.5)) / steps;
}

bool CAnimKnob3::openPress(const CButtonState& buttons) {
    // Refusing a knob without a listener lets finishReset call the listener without checking it.
    if (!(buttons & kLButton) || !listener) return false;
    beginEdit();
    dragging = true;
    return true;
}

// A bit test, so control with shift, or a double-click with any other button, also resets.
bool CAnimKnob3::isResetPress(const CButtonState& buttons) {
    return (buttons & (kControl | kDoubleClick)) != 0;
}

// The result asks for no move or release events, so this ends the press itself: it closes the edit
// and clears dragging, which onMouseUp would otherwise do.
CMouseEventResult CAnimKnob3::finishReset(float newValue) {
    value = newValue;
    if (isDirty()) listener->valueChanged(this);
    endEdit();
    dragging = false;
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// With the default sensitivity of 0.25, 250 pixels cross the range, or 2500 with shift and the
// default fine factor.
float CAnimKnob3::dragRangeFor(const CButtonState& buttons) const {
    const float range = sensitivity * 1000.0f;
    return (buttons & kShift) ? range * fineFactor : range;
}

// The scale starts from the current value, so the press does not make the value jump; dragging is
// already set by openPress, so the press point is taken as a move of distance zero.
CMouseEventResult CAnimKnob3::startDrag(CPoint& where, const CButtonState& buttons) {
    scale.start(value, buttons, dragRangeFor(buttons), getMax() - getMin());
    setFineMode((buttons & kShift) != 0);
    downPoint = where;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CAnimKnob3::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!openPress(buttons)) return kMouseEventNotHandled;
    if (isResetPress(buttons)) return finishReset(getDefaultValue());
    return startDrag(where, buttons);
}

CMouseEventResult CAnimKnob3::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Only a drag this knob's own press started moves it.
    if (!dragging || !(buttons & kLButton)) return kMouseEventHandled;
    // Rightward and upward both count as positive: 10 pixels right and 4 down give 10 + (-4) = 6.
    const auto distance = static_cast<float>((where.x - downPoint.x) + (downPoint.y - where.y));
    // When the held buttons differ from those the scale was set up with, it is rescaled with the
    // range for the new buttons at the current distance, and fine mode follows shift.
    if (scale.buttonsChanged(buttons)) {
        scale.rescale(buttons, dragRangeFor(buttons), getMax() - getMin(), distance);
        setFineMode((buttons & kShift) != 0);
    }
    value = scale.valueAt(distance);
    // bounceValue keeps the value inside the knob's minimum and maximum before the dirty test.
    bounceValue();
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

// Closes the edit that openPress opened.
CMouseEventResult CAnimKnob3::onMouseUp(CPoint&, const CButtonState&) {
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CAnimKnob3::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    // One step per event in either direction, however far the wheel says it turned.
    float notches = distance;
    // Distances between -0.1 and 0.1 are kept, so a wheel report of 0.05 moves only 0.05 ×
    // wheelStep; with the defaults a notch is 1/24, or 1/96 with shift.
    if (distance > 0.1f) notches = 1.0f;
    if (distance < -0.1f) notches = -1.0f;
    value += (buttons & kShift) ? fineWheelFactor * wheelStep * notches : wheelStep * notches;
    bounceValue();
    // Dragging is set around the report so isDragging reads true while the listener handles the
    // change.
    if (isDirty() && listener) {
        dragging = true;
        beginEdit();
        listener->valueChanged(this);
        invalid();
        endEdit();
        dragging = false;
    }
    // The wheel event counts as used even when the value was already at its limit.
    return true;
}

CMouseEventResult CAnimKnob3_5::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!openPress(buttons)) return kMouseEventNotHandled;
    // Each reset press takes the list's next value instead of the default.
    if (isResetPress(buttons)) return finishReset(nextListValue());
    return startDrag(where, buttons);
}
