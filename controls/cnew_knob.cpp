// The bar knobs' shared base: strip frame for a value, drag start and the common part of a move.
#include "controls/cnew_knob.h"

#include <cmath>

#include "platform/gui/cbitmap.h"

// The strip doubles as the toolkit knob's background, and no handle bitmap is passed.
CNewKnob::CNewKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
                   CBitmap* strip, const CPoint& offset)
    : WithHostValue(size, listener, tag, strip, nullptr, offset), frameCount(frameCount), frameHeight(frameHeight) {}

void CNewKnob::draw(CDrawContext* context) {
    int32_t y = 0;
    // A negative value keeps frame 0, and frameHeight must be positive for the modulo below.
    // Example with 5 frames of 20: total is 80; a value of 0.5 reaches 40, which is frame 2; 0.99
    // reaches 79, which rounds down to 60, frame 3; only 1.0 reaches 80, the last frame.
    if (value >= 0 && frameHeight > 0) {
        const int32_t total = (frameCount - 1) * frameHeight;
        const auto reached = static_cast<int32_t>(std::trunc(static_cast<float>(total) * value));
        y = reached - reached % frameHeight;
    }
    if (background) background->draw(context, stripRect(), CPoint(0, y), 1.0f);
    setDirty(false);
}

CMouseEventResult CNewKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return startDrag(where, buttons);
}

CMouseEventResult CNewKnob::startDrag(CPoint& where, const CButtonState& buttons) {
    // Resetting lastPoint means followMove does not drop the press point as a repeat when
    // startDrag handles it as the first move.
    lastPoint = CPoint(-1, -1);
    stroking = true;
    anchorButtons = buttons;
    fineAnchor = value;
    beginStroke();
    return onMouseMoved(where, buttons);
}

bool CNewKnob::followMove(const CPoint& where, const CButtonState& buttons, float& v) {
    if (!stroking || !(buttons & kLButton) || where == lastPoint) return false;
    lastPoint = where;
    const bool fine = (buttons & kShift) != 0;
    // Without shift, the anchor follows the value at every move. When shift first goes down, or
    // the buttons change while it is held, the anchor is taken again from the current value, so
    // the fine drag carries on from there.
    if (!fine || static_cast<int32_t>(buttons) != anchorButtons) {
        fineAnchor = value;
        if (fine) anchorButtons = buttons;
    }
    v = positionValue(where);
    // Example: with an anchor of 0.5, a position value of 0.7 and a zoom factor of 10, the value
    // becomes 0.52.
    if (fine) v = fineAnchor + (v - fineAnchor) / zoomFactor;
    return true;
}
