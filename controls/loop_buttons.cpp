// Loop buttons.
#include "controls/loop_buttons.h"

#include <algorithm>

#include "platform/gui/cbitmap.h"

// stateCount is kept at 2 or more, so dividing by stateCount - 1 never divides by zero.
CLoopButton::CLoopButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         int32_t stateCount, int32_t style)
    : WithSharedHover(size, listener, tag, background), style(style), stateCount(std::max(stateCount, 2)) {}

void CLoopButton::draw(CDrawContext* context) {
    if (background) {
        // The bitmap stacks stateCount frames. Example: a height of 90 with 3 states puts state 2
        // at 60.
        const double top = background->getHeight() * stateIndex / static_cast<double>(stateCount);
        background->draw(context, size, CPoint(0, static_cast<int32_t>(top)), 1.0f);
    }
    setDirty(false);
}

bool CLoopButton::stepState(const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return false;
    // Exactly left + control steps back, wrapping from 0 to the last state; any other left press
    // steps forward, wrapping from the last state to 0.
    if (static_cast<int32_t>(buttons) == (kLButton | kControl))
        stateIndex = stateIndex - 1 < 0 ? stateCount - 1 : stateIndex - 1;
    else
        stateIndex = stateIndex + 1 >= stateCount ? 0 : stateIndex + 1;
    return true;
}

// The whole click is one edit gesture, followed by a repaint and the idle work, and it asks for no
// move or release events.
CMouseEventResult CLoopButton::reportClick() {
    beginEdit();
    if (listener) listener->valueChanged(this);
    endEdit();
    invalid();
    doIdleStuff();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CLoopButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!stepState(buttons)) return kMouseEventNotHandled;
    // The value is normalised: 3 states give 0, 0.5 and 1.
    value = static_cast<float>(stateIndex) / static_cast<float>(stateCount - 1);
    return reportClick();
}

// The value is kept as given between the ends, and nothing is invalidated here.
void CLoopButton::setValueFromHost(float newValue) {
    value = newValue;
    if (!(newValue > 0.0f)) {
        value = 0.0f;
        stateIndex = 0;
    } else if (newValue >= 1.0f) {
        value = 1.0f;
        stateIndex = stateCount - 1;
    } else {
        // The nearest state: with 3 states, 0.3 gives 2 x 0.3 + 0.5 = 1.1, which is state 1.
        stateIndex = static_cast<int32_t>(static_cast<float>(stateCount - 1) * newValue + 0.5f);
    }
}

// This button always has three states.
CLoopButtonFB::CLoopButtonFB(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CLoopButton(size, listener, tag, background, 3) {}

CMouseEventResult CLoopButtonFB::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!stepState(buttons)) return kMouseEventNotHandled;
    // Here the value is the state number itself (0, 1 or 2), not a fraction of the range.
    value = static_cast<float>(stateIndex);
    return reportClick();
}

void CLoopButtonFB::setValueFromHost(float newValue) {
    value = newValue;
    // NaN or a value of 0 or less gives state 0, a value up to 1 gives state 1, and anything above
    // 1 gives state 2; a positive value is kept as given.
    if (!(newValue > 0.0f)) {
        value = 0.0f;
        stateIndex = 0;
    } else {
        stateIndex = newValue <= 1.0f ? 1 : 2;
    }
}
