// The effect editor's frame-strip controls: the click of the movie-bitmap button.
#include "controls/cnew_strips.h"

CMouseEventResult CMovieBitmapButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    value = 0.0f;
    if (listener) listener->valueChanged(this);
    invalid();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
