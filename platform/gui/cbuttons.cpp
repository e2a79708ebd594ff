// COnOffButton and CKickButton.
#include "platform/gui/cbuttons.h"

#include "platform/gui/cbitmap.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                           int32_t style)
    : CControl(size, listener, tag, background), style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    if (background) {
        // Both pictures are stacked in one bitmap: at the maximum the source starts half its
        // height down, so a 40-pixel-tall bitmap is read from y 20.
        const CCoord lowered = value == vmax ? background->getHeight() / 2 : 0;
        background->draw(context, size, CPoint(0, lowered));
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // Toggles on the truncated value: anything whose integer part is nonzero becomes 0, anything
    // else becomes 1.
    value = static_cast<int32_t>(value) != 0 ? 0.0f : 1.0f;
    invalid();
    // Either order wraps the listener call in an edit; only one of the two style checks below can
    // match, and any other style value tells nobody.
    auto tell = [this] {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    };
    if (listener && style == kPostListenerUpdate) tell();
    doIdleStuff();
    if (listener && style == kPreListenerUpdate) tell();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), heightOfOneImage(heightOfOneImage) {}

void CKickButton::draw(CDrawContext* context) {
    if (background) {
        CPoint where = offset;
        // The pressed picture sits one image height below the offset: with offset (0, 0) and
        // heightOfOneImage 30, the pressed state reads from y 30.
        if (value == vmax) where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

bool CKickButton::insideWithEdges(const CPoint& where) const {
    return where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom;
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // The edit opened here stays open until onMouseUp closes it; the move handler then sets the
    // value for the press point.
    entryState = value;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (buttons & kLButton) {
        // isDirty compares against the value last drawn, so repeated moves on the same side
        // repaint only when the value flips.
        value = insideWithEdges(where) ? vmax : vmin;
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&) {
    // A nonzero value at release is reported first, so listeners see the press; the reset to vmin
    // is reported on every release.
    if (value != 0) valueChanged();
    value = vmin;
    valueChanged();
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}

int32_t CKickButton::onKeyDown(VstKeyCode& keyCode) {
    if (keyCode.modifier != 0 || (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_SPACE)) return kKeyNotHandled;
    // Auto-repeat sends more presses while the key is held: the first one acts.
    if (value != vmax) {
        beginEdit();
        value = vmax;
        invalid();
        valueChanged();
    }
    return kKeyHandled;
}

int32_t CKickButton::onKeyUp(VstKeyCode& keyCode) {
    if (keyCode.modifier != 0 || (keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_SPACE)) return kKeyNotHandled;
    if (value != vmax) return kKeyHandled;  // released without a press we saw
    value = vmin;
    invalid();
    valueChanged();
    // Closes the edit opened by the matching onKeyDown.
    endEdit();
    return kKeyHandled;
}
