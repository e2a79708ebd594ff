// The effect editor's bitmap buttons.
#include "controls/cnew_buttons.h"

namespace {
// One report of a user change: an edit around the listener's valueChanged (no sub-listeners).
void tellInsideEdit(CControl& control, CControlListener* listener) {
    control.beginEdit();
    // The edit opens and closes even without a listener.
    if (listener) listener->valueChanged(&control);
    control.endEdit();
}
}  // namespace

COnOffButtonRight::COnOffButtonRight(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                                     int32_t listenerOrder)
    : CNewOnOffButton(size, listener, tag, background, kPostListenerUpdate), listenerOrder(listenerOrder) {}

CMouseEventResult COnOffButtonRight::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton() && !buttons.isRightButton()) return kMouseEventNotHandled;
    // The value is truncated first, so 0.6 counts as off and becomes 1, while 1.0 or more becomes
    // 0.
    value = static_cast<int32_t>(value) != 0 ? 0.0f : 1.0f;
    // Order 1 reports before the idle work, order 0 after it; any other order toggles without
    // reporting.
    if (listener && listenerOrder == 1) tellInsideEdit(*this, listener);
    doIdleStuff();
    if (listener && listenerOrder == 0) tellInsideEdit(*this, listener);
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CQuickKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    // The state before the press, to which the button returns when the mouse leaves it.
    entryState = value;
    value = 1.0f;
    // The listener hears 1 at the press; the following move at the press point sets the shown
    // state.
    if (listener) listener->valueChanged(this);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CQuickKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons.isLeftButton()) {
        // Inside, the button shows the opposite of its entry state, outside the entry state; moves
        // only repaint and never report.
        if (insideWithEdges(where))
            value = entryState == 0.0f ? 1.0f : 0.0f;
        else
            value = entryState;
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CQuickKickButton::onMouseUp(CPoint&, const CButtonState&) {
    // Every release reports 0, wherever the mouse is, and closes the edit opened at the press.
    value = 0.0f;
    if (listener) listener->valueChanged(this);
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}

CInvisableKickButton::CInvisableKickButton(const CRect& size, CControlListener* listener, int32_t tag)
    : CControl(size, listener, tag) {}

void CInvisableKickButton::draw(CDrawContext*) {
    // Nothing is painted; clearing dirty keeps the frame from redrawing the button.
    setDirty(false);
}

CMouseEventResult CInvisableKickButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Each left press reports the unchanged value as one edit.
    tellInsideEdit(*this, listener);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
