// CKnob and CAnimKnob.
#include "platform/gui/cknob.h"

#include <cmath>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"

namespace {
// A drag over this many pixels sweeps the whole range.
constexpr CCoord kDragPixelsForRange = 200;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Takes its own reference to handle, given back in the destructor.
CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), handle(handle) {
    if (handle) handle->remember();
}

// The copy takes its own reference to the shared handle, so each knob gives back exactly one.
CKnob::CKnob(const CKnob& other)
    : CControl(other),
      offset(other.offset),
      handle(other.handle),
      zoomFactor(other.zoomFactor),
      colorHandle(other.colorHandle) {
    if (handle) handle->remember();
}

CKnob::~CKnob() {
    if (handle) handle->forget();
}

void CKnob::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    // The handle: a line from the centre, from 7:30 (minimum) to 4:30 (maximum) o'clock.
    const float range = vmax - vmin;
    const double normalised = range > 0 ? (value - vmin) / range : 0.0;
    // The handle's angle in degrees, measured counterclockwise from the right: normalised 0 gives
    // 225 (down-left), 0.5 gives 90 (straight up), 1 gives -45 (down-right).
    const double angle = (225.0 - 270.0 * normalised) * kPi / 180.0;
    const CPoint centre((size.left + size.right) / 2, (size.top + size.bottom) / 2);
    const CCoord radius = std::min(size.getWidth(), size.getHeight()) / 2 - 2;
    context->setFrameColor(colorHandle);
    context->setDrawMode(kAntiAliasing);
    // y is subtracted because screen y grows downward.
    context->drawLine(centre, CPoint(centre.x + radius * std::cos(angle), centre.y - radius * std::sin(angle)));
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    // checkDefaultValue answering true ends the press here, before beginEdit, so no gesture is
    // left open; CFrame captures a press only for kMouseEventHandled, so no moves or release
    // follow.
    if (checkDefaultValue(buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Paired with endEdit in onMouseUp, which the frame delivers because this press is captured.
    beginEdit();
    dragStart = where;
    dragStartValue = value;
    dragFine = (buttons & kShift) != 0;
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    // Fine mode switched on or off mid-drag starts again from here, so the value does not jump.
    const bool fine = (buttons & kShift) != 0;
    // Changing shift mid-drag re-bases the start point and value, so the value does not jump.
    if (fine != dragFine) {
        dragStart = where;
        dragStartValue = value;
        dragFine = fine;
    }
    // Upward and rightward movement both count: 50 px up plus 50 px right is 100 px, half of
    // kDragPixelsForRange, adding half of vmax - vmin.
    CCoord pixels = (dragStart.y - where.y) + (where.x - dragStart.x);
    // Fine mode divides the movement by zoomFactor: with 10, those 100 px move the value as 10 px
    // would.
    if (fine && zoomFactor > 0) pixels /= zoomFactor;
    value = dragStartValue + static_cast<float>(pixels / kDragPixelsForRange) * (vmax - vmin);
    bounceValue();
    // The listener is told and the knob repainted only when isDirty reports a change.
    if (isDirty()) {
        if (listener) listener->valueChanged(this);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}

void CKnob::stepBy(float delta) {
    value += delta;
    bounceValue();
    // A single step is wrapped in its own beginEdit/endEdit, so each wheel notch or key press
    // reaches the editor as one complete gesture.
    if (isDirty() && listener) {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    if (!getMouseEnabled()) return false;
    // Shift scales the step to a tenth of wheelInc.
    stepBy(distance * wheelInc * ((buttons & kShift) ? 0.1f : 1.0f));
    return true;
}

int32_t CKnob::onKeyDown(VstKeyCode& keyCode) {
    float direction = 0;
    if (keyCode.virt == VKEY_UP || keyCode.virt == VKEY_RIGHT) direction = 1;
    if (keyCode.virt == VKEY_DOWN || keyCode.virt == VKEY_LEFT) direction = -1;
    if (direction == 0) return kKeyNotHandled;
    stepBy(direction * wheelInc * ((keyCode.modifier & MODIFIER_SHIFT) ? 0.1f : 1.0f));
    return kKeyHandled;
}

// No handle bitmap is passed, so this knob holds no handle reference.
CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t pictures, CCoord pictureHeight,
                     CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), IMultiBitmapControl(pictures, pictureHeight) {}

void CAnimKnob::draw(CDrawContext* context) {
    // Draws the sub-picture that pictureFor selects for value within vmin..vmax, instead of the
    // handle line.
    CMovieBitmap::drawPicture(context, background, size, offset, pictureFor(value, vmin, vmax, subPixmaps),
                              heightOfOneImage);
    setDirty(false);
}
