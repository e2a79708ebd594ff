// The paint-across stroke of the bar knobs.
#include "controls/group_painter.h"

#include "controls/cnew_control_listener.h"
#include "platform/gui/cframe.h"

namespace tapestrine::controls {

namespace {
// The right and bottom edges count as inside, so a stroke on the group's last column or row still
// paints.
bool insideWithEdges(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}
}  // namespace

CMouseEventResult GroupPainter::paint(CControl& pressed, const CPoint& where, float v) {
    // The stroke value is clamped once to the pressed knob's range and then given to every bar the
    // stroke reaches.
    if (v > pressed.getMax()) {
        v = pressed.getMax();
    } else if (v < pressed.getMin()) {
        v = pressed.getMin();
    }
    // Outside the group the move changes no bar, but the idle work below still runs.
    if (insideWithEdges(groupRect, where)) {
        CFrame* frame = pressed.getFrame();
        // With no frame, or no control under the point, the move answers not handled and skips the
        // idle work.
        if (!frame) return kMouseEventNotHandled;
        // Only controls take part; the group holds bars, anything else counts as no view.
        auto* view = dynamic_cast<CControl*>(frame->getViewAt(where));
        if (!view) return kMouseEventNotHandled;
        CControlListener* listener = pressed.getListener();
        if (auto* hover = dynamic_cast<CNewControlListener*>(listener)) hover->hoveredTag = view->getTag();
        // On a switch of bar, the previous bar's edit closes and the idle work runs before the new
        // bar's edit opens, so at most one edit is open.
        if (view != activeKnob) {
            if (activeKnob) activeKnob->endEdit();
            pressed.doIdleStuff();
            activeKnob = view;
            view->beginEdit();
        }
        view->setValue(v);
        if (listener) listener->valueChanged(view);
        // Only a bar whose value really changed is repainted.
        if (view->isDirty()) view->invalid();
    }
    pressed.doIdleStuff();
    return kMouseEventHandled;
}

CMouseEventResult GroupPainter::release(CControl& pressed) {
    // activeKnob is not cleared here; start sets it again for the next stroke.
    if (activeKnob) activeKnob->endEdit();
    pressed.doIdleStuff();
    return kMouseEventHandled;
}

}  // namespace tapestrine::controls
