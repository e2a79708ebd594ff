// DragScale: the linear part of the knobs' drags. The value is anchor + coef x distance, where
// coef is the range over the units a full sweep takes. When the buttons change mid-drag (shift
// pressed or released) the scale changes and the anchor moves, so that the value carries on from
// where it is; the anchor and the distance are never clamped, only the value the caller stores.
//
// Callers: the rotary and the invisible knob, GUI thread. Header only; allocates nothing.
#pragma once

#include <cstdint>

namespace tapestrine::controls {

struct DragScale {
    float anchorValue = 0;
    float dragRange = 0;
    float dragCoef = 0;
    int32_t anchorButtons = 0;

    void start(float value, int32_t buttons, float units, float range) {
        anchorValue = value;
        anchorButtons = buttons;
        dragRange = units;
        dragCoef = range / units;
    }
    bool buttonsChanged(int32_t buttons) const { return buttons != anchorButtons; }
    // A new scale of units per range from here on, taken at distance.
    void rescale(int32_t buttons, float units, float range, float distance) {
        const float coef = range / units;
        anchorValue += (dragCoef - coef) * distance;
        dragCoef = coef;
        dragRange = units;
        anchorButtons = buttons;
    }
    float valueAt(float distance) const { return anchorValue + dragCoef * distance; }
};

}  // namespace tapestrine::controls
