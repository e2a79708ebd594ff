// The bar knobs: presses, strokes, releases, resets and wheel steps.
#include "controls/bar_knobs.h"

#include <cmath>

namespace {
// The wheel increment of CBarAnimKnob and CBarHorizintalKnob.
constexpr float kBarWheelStep = 0.05f;
// The wheel increment of CFocusHorizintalKnob.
constexpr float kDelayBarWheelStep = 0.01f;

// Truncates toward zero: 80.9 becomes 80 and -0.5 becomes 0.
int32_t truncated(CCoord x) {
    return static_cast<int32_t>(std::trunc(x));
}
}  // namespace

using tapestrine::controls::PaintingBar;

PaintingBar::PaintingBar(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                         int32_t frameHeight, CBitmap* strip, const CPoint& offset, const CRect& groupRect)
    : CNewKnob(size, listener, tag, frameCount, frameHeight, strip, offset), painter(groupRect) {}

CMouseEventResult PaintingBar::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    float v = 0;
    // Only a move for which followMove yields a value reaches the group painter, whose result
    // becomes the event result.
    if (!followMove(where, buttons, v)) return kMouseEventHandled;
    return painter.paint(*this, where, v);
}

CMouseEventResult PaintingBar::onMouseUp(CPoint&, const CButtonState&) {
    stroking = false;
    // The stroke is marked over before the painter's release, whose result is returned.
    return painter.release(*this);
}

bool PaintingBar::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const bool used = CNewKnob::onWheel(where, distance, buttons);
    // Repaints only when the base wheel handling used the event and left the value changed.
    if (used && isDirty()) invalid();
    return used;
}

CBarAnimKnob::CBarAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                           int32_t frameHeight, CBitmap* strip, const CPoint& offset, const CRect& groupRect)
    : PaintingBar(size, listener, tag, frameCount, frameHeight, strip, offset, groupRect),
      barHeight(truncated(size.bottom - size.top)) {
    setWheelInc(kBarWheelStep);
}

void CBarAnimKnob::beginStroke() {
    // The painter starts first; the origin is taken afterwards.
    PaintingBar::beginStroke();
    dragOriginY = truncated(size.top - 1.0);
}

float CBarAnimKnob::positionValue(const CPoint& where) const {
    // With the bar top at 100 and height 80 the origin is 99: y 99 gives 1.0, y 139 gives 1 -
    // 40/80 = 0.5 and y 179 gives 0.0.
    return 1.0f - static_cast<float>(where.y - dragOriginY) / static_cast<float>(barHeight);
}

CMouseEventResult CBarAnimKnobValue::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // The edit opens before the button test, so both the list step and the drag run inside it.
    beginEdit();
    // Exact equality: left + control + shift does not step the list and starts a drag instead.
    if (static_cast<int32_t>(buttons) == (kLButton | kControl)) {
        value = nextListValue();
        if (isDirty() && listener) listener->valueChanged(this);
        endEdit();
        // No release event follows this result, so the edit is closed here.
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return startDrag(where, buttons);
}

CBarHorizintalKnob::CBarHorizintalKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                                       int32_t frameHeight, CBitmap* strip, const CPoint& offset)
    : CNewKnob(size, listener, tag, frameCount, frameHeight, strip, offset),
      barWidth(truncated(size.right - size.left)) {
    setWheelInc(kBarWheelStep);
}

void CBarHorizintalKnob::beginStroke() {
    // No painter call: this bar paints only itself. With left at 20 the origin is 19, so x 69 on a
    // 100-pixel bar gives 0.5.
    dragOriginX = truncated(size.left - 1.0);
}

float CBarHorizintalKnob::positionValue(const CPoint& where) const {
    return static_cast<float>(where.x - dragOriginX) / static_cast<float>(barWidth);
}

CMouseEventResult CBarHorizintalKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    float v = 0;
    if (!followMove(where, buttons, v)) return kMouseEventHandled;
    // Takes the position value directly, then clamps and reports it only when it changed.
    value = v;
    bounceValue();
    if (isDirty()) {
        if (listener) listener->valueChanged(this);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CBarHorizintalKnob::onMouseUp(CPoint&, const CButtonState&) {
    stroking = false;
    endEdit();
    // Runs the idle work at once, so the release's repaint does not wait for the next idle.
    doIdleStuff();
    return kMouseEventHandled;
}

CFocusHorizintalKnob::CFocusHorizintalKnob(const CRect& size, CControlListener* listener, int32_t tag,
                                           int32_t frameCount, int32_t frameHeight, CBitmap* strip,
                                           const CPoint& offset, int32_t borderInset, const CRect& groupRect)
    : PaintingBar(size, listener, tag, frameCount, frameHeight, strip, offset, groupRect),
      barRect(size),
      innerWidth(truncated(size.getWidth() - 2.0 * borderInset)),
      borderInset(borderInset) {
    setWheelInc(kDelayBarWheelStep);
}

void CFocusHorizintalKnob::beginStroke() {
    PaintingBar::beginStroke();
    // With left at 20 and inset 4 the origin is 23, so x 79 gives 56 / 112 = 0.5.
    dragOriginX = truncated(barRect.left - 1.0 + borderInset);
}

float CFocusHorizintalKnob::positionValue(const CPoint& where) const {
    return static_cast<float>(where.x - dragOriginX) / static_cast<float>(innerWidth);
}

bool CFocusHorizintalKnob::checkDefaultValue(CButtonState button) {
    const auto state = static_cast<int32_t>(button);
    // Exact equality: shift, or any button other than the left, keeps the press from resetting.
    if (state != (kLButton | kControl) && state != (kLButton | kControl | kAlt)) return false;
    beginEdit();
    value = getDefaultValue();
    if (isDirty() && listener) listener->valueChanged(this);
    endEdit();
    // True tells the caller the press was used as a reset, changed or not.
    return true;
}

bool CFocusHorizintalKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const bool used = PaintingBar::onWheel(where, distance, buttons);
    // The idle work runs whether or not the base used the event.
    doIdleStuff();
    return used;
}
