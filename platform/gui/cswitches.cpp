// CVerticalSwitch, CHorizontalSwitch and CRockerSwitch.
#include "platform/gui/cswitches.h"

#include <cmath>
#include <cstring>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cvstgui_timer.h"

namespace {
// How long a wheel turn holds the rocker before it springs back.
constexpr int32_t kRockerWheelHoldMs = 100;
}  // namespace

CSwitchBase::CSwitchBase(const CRect& size, CControlListener* listener, int32_t tag, int32_t pictures,
                         CCoord pictureHeight, int32_t positions, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      IMultiBitmapControl(pictures, pictureHeight),
      offset(offset),
      positions(positions) {}

void CSwitchBase::draw(CDrawContext* context) {
    // Uses the same value-to-picture mapping and drawing as CMovieBitmap.
    CMovieBitmap::drawPicture(context, background, size, offset, pictureFor(value, vmin, vmax, subPixmaps),
                              heightOfOneImage);
    setDirty(false);
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    // Only left button plus control exactly resets. Adding shift, for example, makes the press an
    // ordinary click.
    if (static_cast<int32_t>(buttons) == (kLButton | kControl)) {
        value = getDefaultValue();
        // The listener hears of the reset only when isDirty reports a change.
        if (isDirty()) {
            if (listener) listener->valueChanged(this);
            invalid();
        }
        // The reset opens and closes its own gesture and asks for no further events, so
        // onMouseUp's endEdit never runs for it.
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // A plain press sets the position from the press point at once, just as a drag does.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // A switch with no positions ignores the drag.
    if (!(buttons & kLButton) || positions < 1) return kMouseEventHandled;
    // With 4 positions and a point 0.6 of the way along, floor(2.4) = 2 gives position 2. Over a
    // range of 0 to 1 the value is 2/3. Points outside the view clamp to the end positions.
    const double slice = std::floor(along(where) * positions);
    const int32_t position = static_cast<int32_t>(std::max(0.0, std::min(slice, double(positions - 1))));
    // A single position always maps to vmin.
    const float normalised = positions > 1 ? float(position) / float(positions - 1) : 0.0f;
    value = vmin + normalised * (vmax - vmin);
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}

double CVerticalSwitch::along(const CPoint& where) const {
    // A view without height puts every point at the first position.
    return size.getHeight() > 0 ? (where.y - size.top) / size.getHeight() : 0.0;
}

double CHorizontalSwitch::along(const CPoint& where) const {
    return size.getWidth() > 0 ? (where.x - size.left) / size.getWidth() : 0.0;
}

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                             CBitmap* background, const CPoint& offset, const int32_t style)
    : CControl(size, listener, tag, background), offset(offset), heightOfOneImage(heightOfOneImage), style(style) {
    // The rocker rests at 0 between its two sides, -1 and 1.
    vmin = -1.0f;
    vmax = 1.0f;
    value = 0.0f;
    defaultValue = 0.0f;
}

// A copy has no return pending.
CRockerSwitch::CRockerSwitch(const CRockerSwitch& other)
    : CControl(other), offset(other.offset), heightOfOneImage(other.heightOfOneImage), style(other.style) {}

CRockerSwitch::~CRockerSwitch() {
    if (timer) timer->forget();
}

void CRockerSwitch::draw(CDrawContext* context) {
    if (background) {
        CPoint where = offset;
        // vmax shows the third picture and the midpoint shows the second. Any other value shows
        // the first.
        if (value == vmax)
            where.y += 2 * heightOfOneImage;
        else if (value == (vmin + vmax) / 2)
            where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

float CRockerSwitch::sideOf(const CPoint& where) const {
    // Points outside the view give the rest value 0.
    if (where.x < size.left || where.x > size.right || where.y < size.top || where.y > size.bottom) return 0.0f;
    // When vertical, the upper half gives -1 and the lower half 1. Otherwise the left half gives
    // -1.
    if (style & kVertical) return where.y < (size.top + size.bottom) / 2 ? -1.0f : 1.0f;
    return where.x < (size.left + size.right) / 2 ? -1.0f : 1.0f;
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // A press ends a wheel push still waiting to spring back.
    if (timer) {
        timer->forget();
        timer = nullptr;
        // The pending wheel gesture is closed before the press opens its own, so begin and end
        // calls stay paired.
        endEdit();
    }
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    value = sideOf(where);
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const CButtonState&) {
    // Release always returns the rocker to rest.
    value = 0.0f;
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

bool CRockerSwitch::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    if (!getMouseEnabled()) return false;
    // Wheel turns while the timer is still pending extend the same gesture rather than opening a
    // new one.
    if (!timer) beginEdit();
    // Any distance that is not positive pushes the rocker to -1.
    value = distance > 0 ? 1.0f : -1.0f;
    valueChanged();
    invalid();
    if (!timer) timer = new CVSTGUITimer(this, kRockerWheelHoldMs);
    // When the timer fires, notify springs the rocker back and ends the gesture.
    timer->start();
    return true;
}

CMessageResult CRockerSwitch::notify(CBaseObject* sender, IdStringPtr message) {
    // Messages that do not come from this rocker's own timer go to the base class.
    if (!timer || sender != timer || !message || std::strcmp(message, CVSTGUITimer::kMsgTimer) != 0)
        return CControl::notify(sender, message);
    value = 0.0f;
    valueChanged();
    if (isDirty()) invalid();
    endEdit();
    CVSTGUITimer* done = timer;
    // The member is cleared before the timer is released, so the next wheel turn creates a new
    // timer and opens a new gesture.
    timer = nullptr;
    done->forget();
    return kMessageNotified;
}
