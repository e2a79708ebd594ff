// The invisible drag area: the accelerated drag, its scales, the default reset and the wheel.
#include "controls/invisible_knob.h"

#include <cmath>

namespace {
// Drag units for a full sweep of the range; only half of the shaped distance counts, see
// onMouseMoved.
constexpr float kUnitsForRange = 1000.0f;
// A finer scale when shift is already held at the press.
constexpr float kFineUnitsAtPress = 4000.0f;
// A finer scale when shift goes down during a drag.
constexpr float kFineUnitsMidDrag = 5000.0f;
constexpr float kShapeExponent = 1.4f;
}  // namespace

CInvisableKnob::CInvisableKnob(const CRect& size, CControlListener* listener, int32_t tag)
    : WithSharedHover(size, listener, tag, nullptr) {}

void CInvisableKnob::draw(CDrawContext*) {
    setDirty(false);
}

CMouseEventResult CInvisableKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons)) {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // The press state: both points and accumX start at the press, so the distance starts at 0.
    dragging = true;
    downPoint = where;
    prevPoint = where;
    accumX = where.x;
    scale.start(value, buttons, (buttons & kShift) ? kFineUnitsAtPress : kUnitsForRange, getMax() - getMin());
    // The press point is handled as a move: d is 0, the distance is 0, and the value stays the
    // press value.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CInvisableKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging || !(buttons & kLButton)) return kMouseEventHandled;
    // prevPoint.y - where.y is positive upward. Example: 2 up and 1 right gives d = 5.
    const double d = 2.0 * (prevPoint.y - where.y) + (where.x - prevPoint.x);
    prevPoint = where;
    const float shaped = std::pow(std::fabs(static_cast<float>(d)), kShapeExponent);
    const float s = d < 0 ? -shaped : shaped;
    // The fraction is dropped at every move. With d = 5, 5^1.4 ≈ 9.52, so accumX grows by 9.
    accumX = std::trunc(accumX + s);
    // With a range of 1 and 1000 units, 9 units give a distance of 4.5, which moves the value by
    // 0.0045.
    const auto distance = static_cast<float>((accumX - downPoint.x) * 0.5);
    // rescale moves the anchor so the value stays where it is at this distance; releasing shift
    // goes back to 1000 units.
    if (scale.buttonsChanged(buttons)) {
        scale.rescale(buttons, (buttons & kShift) ? kFineUnitsMidDrag : kUnitsForRange, getMax() - getMin(), distance);
    }
    value = scale.valueAt(distance);
    // bounceValue clamps the value to the range, so a drag past an end leaves the value at the
    // end.
    bounceValue();
    // The listener is told, and the knob repainted, only when the clamped value differs from the
    // one last drawn.
    if (isDirty()) {
        if (listener) listener->valueChanged(this);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CInvisableKnob::onMouseUp(CPoint&, const CButtonState&) {
    // This closes the edit begun at the press; a default reset closed its edit already and asked
    // for no release event.
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

bool CInvisableKnob::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    // A disabled control does not consume the wheel.
    if (!getMouseEnabled()) return false;
    // Example: with a wheelInc of 0.1 and the default factor of 0.01, one notch moves the value by
    // 0.001.
    value += wheelFactor * distance * wheelInc;
    bounceValue();
    if (isDirty()) {
        // The edit wraps only the listener call; without a listener the knob still repaints.
        if (listener) {
            beginEdit();
            listener->valueChanged(this);
            endEdit();
        }
        invalid();
    }
    return true;
}
