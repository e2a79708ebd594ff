// The editor's table of the controls that show a host parameter: for each parameter 0..215 the
// control whose tag it is and how that control takes the effect's value. ControlMaker fills it as
// open makes the controls (Setup::effectValue / effectHostValue); the refresh of a parameter and
// the tap groups look the control up here. Emptied with the control pointers at close.
//
// A parameter has at most one control here: the tap rows' small on/off lamps and the views' edit-row
// bars, which show a parameter under another control's or their own tag, are not entered.
//
// Callers: open, setParameter, valueChanged and idle, on the GUI thread. Fixed size; nothing here
// allocates.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"

class CControl;

namespace tapestrine::editor {

// How a control takes the effect's value of its tag.
using ShowValue = void (*)(CControl& control, float value);

// The toolkit's setValue (clamped, the listener not told).
void showByValue(CControl& control, float value);
// The control's own setValueFromHost (clamped, the listener not told, nothing drawn); Control is
// the class the control was made as.
template <typename Control>
void showByHostValue(CControl& control, float value) {
    static_cast<Control&>(control).setValueFromHost(value);
}

class ControlTable {
public:
    // control shows parameter tag through show. A tag outside 0..215 is not entered.
    void add(int32_t tag, CControl* control, ShowValue show);
    // The control that shows parameter tag; null when none does (or outside 0..215).
    CControl* control(int32_t tag) const;
    // value on parameter tag's control the way that control takes it; nothing when none shows tag.
    void show(int32_t tag, float value) const;
    void clear();

private:
    struct Entry {
        CControl* control = nullptr;
        ShowValue show = nullptr;
    };
    Entry entries[kNumParams] = {};
};

}  // namespace tapestrine::editor
