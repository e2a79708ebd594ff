// The mouse-entered and mouse-exited bodies that the library's controls share: entering writes
// the control's tag into its listener's hoveredTag, leaving writes -1. Both answer handled, also
// for a control without a listener. A listener that is not a CNewControlListener is left alone.
// WithSharedHover<Base> is a toolkit control class with these two handlers; a control with a
// handler of its own calls the functions.
//
// Callers: the controls' onMouseEntered / onMouseExited, on the GUI thread. Allocates nothing.
#pragma once

#include "platform/gui/ccontrol.h"

namespace tapestrine::controls {

CMouseEventResult hoverEntered(const CControl& control);
CMouseEventResult hoverExited(const CControl& control);

template <typename Base>
class WithSharedHover : public Base {
public:
    using Base::Base;
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override { return hoverEntered(*this); }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override { return hoverExited(*this); }
};

}  // namespace tapestrine::controls
