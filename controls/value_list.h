// ValueList: up to five values that a control steps through, one per click, wrapping after the
// last entry in use. The position moves only when the next value is asked for (never with the
// control's value), so the first step after construction gives entry 1.
//
// Callers: the bar and rotary knobs that keep a list, and the editor through them; GUI thread.
// Header only; allocates nothing.
#pragma once

#include <cstdint>

namespace tapestrine::controls {

class ValueList {
public:
    static constexpr int32_t kCapacity = 5;

    // Stores value as entry index, which becomes the last entry in use. An index outside the list
    // changes nothing, so that stepping never reads past the fifth entry.
    void set(float value, int32_t index) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kCapacity)) return;
        values[index] = value;
        last = static_cast<uint8_t>(index);
    }

    // Moves to the next entry, back to the first after the last in use, and answers it.
    float next() {
        ++position;
        if (position > last) position = 0;
        return values[position];
    }

private:
    float values[kCapacity] = {};
    uint8_t last = 0;
    uint8_t position = 0;
};

}  // namespace tapestrine::controls
