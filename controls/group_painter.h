// GroupPainter: the paint-across stroke of the bar knobs. While the mouse is inside the group
// rectangle (edges included), the bar under it takes the stroke's value: the edit moves from bar
// to bar (only one is open at any moment), the listener's hover tag follows the bar, and the
// listener is told at every move, whether or not the bar's value changed. The editor's idle work
// runs after every move and at the release.
//
// Callers: the painting bar knobs, GUI thread. Allocates nothing.
#pragma once

#include "platform/gui/ccontrol.h"

namespace tapestrine::controls {

class GroupPainter {
public:
    explicit GroupPainter(const CRect& groupRect) : groupRect(groupRect) {}

    // A new stroke starts on the pressed knob, whose edit is open.
    void start(CControl& pressed) { activeKnob = &pressed; }
    // One move of the stroke with the pressed knob's value v (clamped to its range).
    CMouseEventResult paint(CControl& pressed, const CPoint& where, float v);
    // Ends the edit that is open and runs the idle work.
    CMouseEventResult release(CControl& pressed);

private:
    CRect groupRect;
    // The control whose edit is open during a stroke; not owned.
    CControl* activeKnob = nullptr;
};

}  // namespace tapestrine::controls
