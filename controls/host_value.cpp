// The shared body of setValueFromHost.
#include "controls/host_value.h"

#include <algorithm>

namespace tapestrine::controls {

void setClampedValueFromHost(CControl& control, float value) {
    // Writing !(value >= min) sends NaN to the minimum as well. Example with a range of 0..1: NaN
    // gives 0, -2 gives 0, and 1.5 gives 1.
    const float v = !(value >= control.getMin()) ? control.getMin() : std::min(control.getMax(), value);
    if (v == control.getValue()) return;
    control.setValue(v);
}

}  // namespace tapestrine::controls
