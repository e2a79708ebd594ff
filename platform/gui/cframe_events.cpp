// CFrame: mouse, wheel and keyboard dispatch, hover tracking and the keyboard focus.
#include "platform/gui/cframe.h"

#include "platform/gui/platform_window.h"
#include "platform/gui/text_box.h"

namespace {
// Keeps a view alive across a handler that might drop the last reference to it.
class ViewHold {
public:
    explicit ViewHold(CView* view) : view(view) { view->remember(); }
    ~ViewHold() { view->forget(); }
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;

private:
    CView* view;
};

// Marks a platform mouse event as being dispatched, with the buttons and modifiers its handlers
// see as held. A handler may run a menu or modal loop that dispatches events of its own: when such
// an inner event ends, the outer one's state is back.
class MouseEventState {
public:
    MouseEventState(bool& inEvent, int32_t& held, int32_t buttons)
        : inEvent(inEvent), held(held), outerInEvent(inEvent), outerHeld(held) {
        inEvent = true;
        held = buttons;
    }
    ~MouseEventState() {
        inEvent = outerInEvent;
        held = outerHeld;
    }
    MouseEventState(const MouseEventState&) = delete;
    MouseEventState& operator=(const MouseEventState&) = delete;

private:
    bool& inEvent;
    int32_t& held;
    const bool outerInEvent;
    const int32_t outerHeld;
};
}  // namespace

void CFrame::recordMouse(const CPoint& where, const CButtonState& buttons) {
    lastMouse = where;
    lastButtons = buttons;
    mouseKnown = true;
    pointerAsked = false;  // the mouse did something: the next question goes to the window
}

CView* CFrame::mouseTargetAt(const CPoint& where, const CButtonState& buttons) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CView* view = *it;
        if (view->isVisible() && view->getMouseEnabled() && view->hitTest(where, buttons)) return view;
    }
    return nullptr;
}

void CFrame::forgetEventTargets(CView* view) {
    if (focusView == view) setFocusView(nullptr);
    if (hoverView == view) hoverView = nullptr;
    if (mouseDownView == view) {
        mouseDownView = nullptr;
        view->forget();
    }
}

void CFrame::updateHover(CPoint& where, const CButtonState& buttons) {
    CView* now = mouseTargetAt(where, buttons);
    if (now == hoverView) return;
    CView* old = hoverView;
    hoverView = now;
    if (old) {
        ViewHold hold(old);
        old->onMouseExited(where, buttons);
    }
    // The exit handler may have changed the children; enter only a view that is still one.
    if (now && hoverView == now && isChild(now)) {
        ViewHold hold(now);
        now->onMouseEntered(where, buttons);
    }
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (mouseDownView) {
        mouseDownView->forget();
        mouseDownView = nullptr;
    }
    // A click outside the focus view ends its focus first (an open text box commits).
    if (focusView && !focusView->getViewSize().pointInside(where)) setFocusView(nullptr);
    CView* target = mouseTargetAt(where, buttons);
    if (!target) return kMouseEventNotHandled;
    ViewHold hold(target);
    if (target->wantsFocus()) setFocusView(target);
    const CMouseEventResult result = target->onMouseDown(where, buttons);
    if (result == kMouseEventHandled && isChild(target)) {
        target->remember();
        mouseDownView = target;
    }
    return result;
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (mouseDownView) {
        ViewHold hold(mouseDownView);
        return mouseDownView->onMouseMoved(where, buttons);
    }
    // A drag belongs to the view that took its press. When none did (a press on the background,
    // or one the view ended at once), the drag reaches no view and the hover waits for the release.
    if (buttons.getButtonState() != 0) return kMouseEventNotHandled;
    updateHover(where, buttons);
    if (!hoverView) return kMouseEventNotHandled;
    ViewHold hold(hoverView);
    return hoverView->onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    CMouseEventResult result = kMouseEventNotHandled;
    if (CView* captured = mouseDownView) {
        mouseDownView = nullptr;
        result = captured->onMouseUp(where, buttons);
        captured->forget();
    }
    updateHover(where, buttons);
    return result;
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons) {
    CView* target = mouseTargetAt(where, buttons);
    if (!target) return false;
    ViewHold hold(target);
    return target->onWheel(where, axis, distance, buttons);
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode) {
    if (!focusView) return kKeyNotHandled;
    ViewHold hold(focusView);
    return focusView->onKeyDown(keyCode);
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode) {
    if (!focusView) return kKeyNotHandled;
    ViewHold hold(focusView);
    return focusView->onKeyUp(keyCode);
}

void CFrame::setFocusView(CView* view) {
    if (view == focusView) return;
    if (view && !isChild(view)) return;
    CView* old = focusView;
    focusView = view;
    if (old) {
        ViewHold hold(old);
        old->looseFocus();
    }
    if (view && focusView == view) view->takeFocus();
}

void CFrame::releaseMouseCapture() {
    if (window) window->releasePointer();
}

void CFrame::focusPlatformWindow() {
    if (activeTextBox) activeTextBox->killFocus();
    if (window) window->takeKeyboardFocus();
}

IPlatformTextEdit* CFrame::createPlatformTextEdit(IPlatformTextEditCallback* field) {
    return field ? new tapestrine::gui::TextBox(this, field) : nullptr;
}

void CFrame::setActiveTextBox(tapestrine::gui::TextBox* box) {
    activeTextBox = box;
    // Typing goes to the frame's window while a box is open.
    if (box && window) window->takeKeyboardFocus();
}

void CFrame::clearActiveTextBox(tapestrine::gui::TextBox* box) {
    if (activeTextBox == box) activeTextBox = nullptr;
}

void CFrame::platformOnActivate(bool active) {
    if (!active && activeTextBox) activeTextBox->killFocus();
}

bool CFrame::askPointer() {
    if (!pointerPass || !pointerAsked) {
        pointerKnown = window->pointerState(pointerWhere, pointerButtons);
        pointerAsked = pointerPass;
    }
    return pointerKnown;
}

bool CFrame::getCurrentMouseLocation(CPoint& where) {
    if (window) {
        if (askPointer()) where = pointerWhere;
        return pointerKnown;
    }
    if (mouseKnown) where = lastMouse;
    return mouseKnown;
}

CButtonState CFrame::getCurrentMouseButtons() {
    // A handler sees the event it handles, not the pointer now: the window's events are read late
    // (X11: at the next idle), when a short click's button or a modifier may already be up.
    if (inMouseEvent) return eventButtons;
    if (window) {
        askPointer();
        return pointerButtons;
    }
    return lastButtons;
}

void CFrame::beginPointerPass() {
    pointerPass = true;
    pointerAsked = false;
}

void CFrame::endPointerPass() {
    pointerPass = false;
    pointerAsked = false;
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
    recordMouse(where, buttons);
    ViewHold hold(this);
    const MouseEventState event(inMouseEvent, eventButtons, buttons);
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons) {
    recordMouse(where, buttons);
    ViewHold hold(this);
    const MouseEventState event(inMouseEvent, eventButtons, buttons);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons) {
    // After the release only the modifiers are still held.
    const int32_t held = buttons.getModifierState();
    recordMouse(where, held);
    ViewHold hold(this);
    const MouseEventState event(inMouseEvent, eventButtons, held);
    return onMouseUp(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons) {
    // While a press is captured the view keeps getting the moves, wherever the mouse goes.
    if (mouseDownView || !hoverView) return kMouseEventHandled;
    ViewHold hold(this);
    CView* old = hoverView;
    hoverView = nullptr;
    ViewHold holdOld(old);
    old->onMouseExited(where, buttons);
    return kMouseEventHandled;
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons) {
    recordMouse(where, buttons);
    ViewHold hold(this);
    const MouseEventState event(inMouseEvent, eventButtons, buttons);
    return onWheel(where, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(VstKeyCode& keyCode) {
    ViewHold hold(this);
    if (activeTextBox) {
        // The box is released when it commits; keep it alive until its handler returns.
        tapestrine::gui::TextBox* box = activeTextBox;
        box->remember();
        const bool used = box->onKeyDown(keyCode);
        box->forget();
        if (used) return true;
    }
    return onKeyDown(keyCode) == kKeyHandled;
}

bool CFrame::platformOnKeyUp(VstKeyCode& keyCode) {
    ViewHold hold(this);
    if (activeTextBox) return true;  // the box took the press
    return onKeyUp(keyCode) == kKeyHandled;
}
