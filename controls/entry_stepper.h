// EntryStepper: the stepping rules the loop selectors share. It keeps the current entry of N and
// the mouse state of a press, and turns drags, clicks and wheel turns into entry changes; the
// selectors tell their listener and repaint.
//
// - Drag: d = (lastX - x) - (lastY - y); beyond +step one entry down, beyond -step one entry up
//   (right or up raises it), at most one per move, clamped at the ends. A movement of more than
//   3 by that measure ends the pending click.
// - Click (at the release of a press that did not move): the half of the control left of its
//   middle steps down, the other half up, wrapping at the ends.
// - Wheel: one entry per event beyond a distance of 0.1, clamped at the ends.
// The selector's value is entry / max(last entry, 1).
//
// Callers: the loop selectors, GUI thread. Header only; allocates nothing.
#pragma once

#include <cstdint>

#include "platform/gui/geometry.h"

namespace tapestrine::controls {

struct EntryStepper {
    int32_t index = 0;
    int32_t maxIndex = 0;
    float lastX = 0;
    float lastY = 0;
    bool clickPending = false;

    float value() const { return static_cast<float>(index) / static_cast<float>(maxIndex > 1 ? maxIndex : 1); }

    void clamp() {
        if (index > maxIndex) index = maxIndex;
        if (index < 0) index = 0;
    }

    void press(const CPoint& where) {
        lastX = static_cast<float>(where.x);
        lastY = static_cast<float>(where.y);
        clickPending = true;
    }

    void drag(const CPoint& where, float step) {
        const auto x = static_cast<float>(where.x);
        const auto y = static_cast<float>(where.y);
        const float d = (lastX - x) - (lastY - y);
        if (d > step || d < -step) {
            index += d > step ? -1 : 1;
            lastX = x;
            lastY = y;
        }
        clamp();
        if (d > 3.0f || d < -3.0f) clickPending = false;
    }

    // True when a click was pending; then the entry has stepped.
    bool click(const CPoint& where, const CRect& control) {
        if (!clickPending) return false;
        clickPending = false;
        const auto middle = static_cast<int32_t>(control.left + 0.5 * control.getWidth());
        index += middle >= where.x ? -1 : 1;
        if (index > maxIndex) index = 0;
        if (index < 0) index = maxIndex;
        return true;
    }

    void wheel(float distance) {
        if (distance > 0.1f) ++index;
        if (distance < -0.1f) --index;
        clamp();
    }
};

// trunc(x) as an entry number. NaN gives 0 and the result stays within +-2^30, so that neither the
// conversion nor a later step can overflow.
inline int32_t truncatedEntry(double x) {
    constexpr double kLimit = 1 << 30;
    if (x != x) return 0;
    if (x > kLimit) return static_cast<int32_t>(kLimit);
    if (x < -kLimit) return -static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(x);
}

}  // namespace tapestrine::controls
