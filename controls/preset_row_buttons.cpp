// The preset row's buttons.
#include "controls/preset_row_buttons.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cvstgui_timer.h"

namespace {
// How long the rocker stays pushed before it springs back to the middle.
constexpr int32_t kRockerPressHoldMs = 100;
// A notch springs back sooner than a press.
constexpr int32_t kRockerWheelHoldMs = 50;

// Draws row `row` of a vertical strip of rows rowHeight high, starting at offset, into size.
void drawRow(CDrawContext* context, CBitmap* strip, const CRect& size, const CPoint& offset, int32_t row,
             CCoord rowHeight) {
    // A null strip draws nothing. Row 2 with rowHeight 20 and offset (0, 5) is read from y 45.
    if (strip) strip->draw(context, size, CPoint(offset.x, offset.y + row * rowHeight), 1.0f);
}
}  // namespace

// The image height is passed to the toolkit's kick button as a coordinate.
CVKKickButton::CVKKickButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                             CBitmap* background, const CPoint& offset, bool doubleClickOnly)
    : WithHoverFlag(size, listener, tag, static_cast<CCoord>(heightOfOneImage), background, offset),
      doubleClickOnly(doubleClickOnly) {}

// Pressed wins over hovered.
void CVKKickButton::draw(CDrawContext* context) {
    const int32_t row = pressed ? 2 : hovered ? 1 : 0;
    drawRow(context, background, size, offset, row, heightOfOneImage);
    setDirty(false);
}

CMouseEventResult CVKKickButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    // Presses that do not count are swallowed: no further events, and no other view gets them.
    if (!buttons.isLeftButton()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // A single click on a double-click-only button is swallowed.
    if (doubleClickOnly && !buttons.isDoubleClick()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    pressed = true;
    value = 1.0f;
    // Control is looked at only for double-click-only buttons. Elsewhere a press always tells 1.0.
    if (doubleClickOnly && (buttons & kControl)) value = 0.5f;
    if (listener) listener->valueChanged(this);
    invalid();
    // The handled result asks for the release, which resets the button.
    return kMouseEventHandled;
}

// The release only resets. The listener is not told of the return to 0.
CMouseEventResult CVKKickButton::onMouseUp(CPoint&, const CButtonState&) {
    value = 0.0f;
    pressed = false;
    invalid();
    return kMouseEventHandled;
}

CVKOnOffButton::CVKOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : WithHoverFlag(size, listener, tag, background, kPreListenerUpdate) {}

void CVKOnOffButton::draw(CDrawContext* context) {
    if (background) {
        // The strip height is truncated to whole pixels before the integer division: a height of
        // 62 gives rows 20 high.
        const CCoord rowHeight = static_cast<int32_t>(background->getHeight()) / 3;
        // The hover row shows only at value exactly 0. Any value other than 0 or 1 draws row 0.
        const int32_t row = value == 1.0f ? 2 : (hovered && value == 0.0f) ? 1 : 0;
        drawRow(context, background, size, CPoint(0, 0), row, rowHeight);
    }
    setDirty(false);
}

CMouseEventResult CVKOnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // 0 becomes 1 and 1 becomes 0; a stray 0.3 would become 0.7.
    value = 1.0f - value;
    if (listener) listener->valueChanged(this);
    invalid();
    // The whole toggle happens on the press, so no moves or release are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CVKRockerSwitch::CVKRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                                 CBitmap* background, const CPoint& offset, int32_t style)
    : CRockerSwitch(size, listener, tag, static_cast<CCoord>(heightOfOneImage), background, offset, style) {}

void CVKRockerSwitch::draw(CDrawContext* context) {
    // The pressed rows win over the hover rows; the strip is read from its top, without offset.
    int32_t row = hoverSide == -1 ? 1 : hoverSide == 1 ? 2 : 0;
    // A pushed value overrides whichever hover row was chosen.
    if (value == -1.0f) row = 3;
    if (value == 1.0f) row = 4;
    drawRow(context, background, size, CPoint(0, 0), row, heightOfOneImage);
    setDirty(false);
}

float CVKRockerSwitch::halfOf(const CPoint& where) const {
    // A point exactly on the middle counts as the plus half.
    return where.x < (size.left + size.right) * 0.5 ? -1.0f : 1.0f;
}

// Each push opens an edit. The timer is made only if none exists, so while one exists its first
// period stays. A press after a notch still waits 50 ms. stop then start restarts the wait from
// now.
void CVKRockerSwitch::push(float pushed, int32_t period) {
    value = pushed;
    beginEdit();
    if (listener) listener->valueChanged(this);
    if (!timer) timer = new CVSTGUITimer(this, period);
    timer->stop();
    timer->start();
}

CMouseEventResult CVKRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // The halves give exactly -1 or +1, the values the draw maps to pressed rows 3 and 4.
    value = halfOf(where);
    invalid();
    push(value, kRockerPressHoldMs);
    return kMouseEventHandled;
}

CMouseEventResult CVKRockerSwitch::onMouseUp(CPoint&, const CButtonState&) {
    // The edit stays open until the timer's tick.
    value = 0.0f;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CVKRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // While the left button is held, the hover side is frozen at its last value.
    if (buttons.isLeftButton()) return kMouseEventHandled;
    return onMouseEntered(where, buttons);
}

CMouseEventResult CVKRockerSwitch::onMouseEntered(CPoint& where, const CButtonState&) {
    // The float half converts exactly to -1 or +1.
    hoverSide = static_cast<int32_t>(halfOf(where));
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CVKRockerSwitch::onMouseExited(CPoint&, const CButtonState&) {
    hoverSide = 0;
    invalid();
    return kMouseEventHandled;
}

bool CVKRockerSwitch::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    // A disabled rocker refuses the notch, so it can go elsewhere.
    if (!getMouseEnabled()) return false;
    if (timer) return true;  // the notch is dropped while the rocker is still pushed
    // Only a negative distance pushes minus; a distance of 0 pushes plus.
    push(distance < 0 ? -1.0f : 1.0f, kRockerWheelHoldMs);
    return true;
}

CSaveLoadButton::CSaveLoadButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                                 CBitmap* background, const CPoint& offset)
    : WithHoverFlag(size, listener, tag, static_cast<CCoord>(heightOfOneImage), background, offset) {}

void CSaveLoadButton::draw(CDrawContext* context) {
    // The value is not 0 while the listener works (a file dialog, say): a repaint then shows it pressed.
    const int32_t row = (hovered && value == 0.0f) ? 1 : value != 0.0f ? 2 : 0;
    drawRow(context, background, size, offset, row, heightOfOneImage);
    setDirty(false);
}

CMouseEventResult CSaveLoadButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    // Without a listener the press is refused, so the button never shows a value it has not told.
    if ((!buttons.isLeftButton() && !buttons.isRightButton()) || !listener) return kMouseEventNotHandled;
    // Only a state equal to the right button alone gives 0.5. Right with a modifier, or left with
    // right, gives 1.0.
    value = static_cast<int32_t>(buttons) == kRButton ? 0.5f : 1.0f;
    listener->valueChanged(this);
    value = 0.0f;
    invalid();
    // Everything happens on the press, so no moves or release are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
