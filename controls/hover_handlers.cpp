// The shared hover handlers.
#include "controls/hover_handlers.h"

#include "controls/cnew_control_listener.h"

namespace tapestrine::controls {

namespace {
// Every control of the editors reports to the editor's CNewControlListener; a control built with
// some other listener (a test, a tool) must not have its listener's memory written over.
CNewControlListener* hoverListenerOf(const CControl& control) {
    return dynamic_cast<CNewControlListener*>(control.getListener());
}
}  // namespace

CMouseEventResult hoverEntered(const CControl& control) {
    if (CNewControlListener* listener = hoverListenerOf(control)) listener->hoveredTag = control.getTag();
    return kMouseEventHandled;
}

CMouseEventResult hoverExited(const CControl& control) {
    if (CNewControlListener* listener = hoverListenerOf(control)) listener->hoveredTag = -1;
    return kMouseEventHandled;
}

}  // namespace tapestrine::controls
