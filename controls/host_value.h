// The body of setValueFromHost shared by the library's controls: the editor shows a value in a
// control without it counting as a user edit. The value is clamped to the control's range and
// stored; the listener and sub-listeners are not told, no edit is begun and nothing is
// invalidated: the frame's dirty test repaints the control at its next idle. A value equal to the
// current one changes nothing. NaN counts as below the range (a stored NaN would never compare
// equal to the value last drawn, and the control would repaint at every idle).
//
// WithHostValue<Base> adds setValueFromHost with this body to a control class, as the first
// virtual operation after its base's.
//
// Callers: the editors, on the GUI thread. Allocates nothing.
#pragma once

#include "platform/gui/ccontrol.h"

namespace tapestrine::controls {

void setClampedValueFromHost(CControl& control, float value);

template <typename Base>
class WithHostValue : public Base {
public:
    using Base::Base;
    // Shows value, clamped to the range, without telling anyone.
    virtual void setValueFromHost(float value) { setClampedValueFromHost(*this, value); }
};

}  // namespace tapestrine::controls
