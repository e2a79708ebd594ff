// The preset row's buttons: thin subclasses of the toolkit's kick button, on/off button and rocker
// drawn from strips of three rows (normal, hover, pressed; or off, hover, on) or, for the rocker,
// five rows (idle, hover minus, hover plus, pressed minus, pressed plus). Hover shows only in
// their own drawing: they leave the listener's hoveredTag alone. Apart from the rocker they tell
// their listener through valueChanged alone, without an edit gesture.
//
// CVKKickButton: a left press tells 1.0; with doubleClickOnly only a double click counts, and a
//   control+double-click tells 0.5; other presses are swallowed. The release tells nothing.
// CVKOnOffButton: a left press toggles value to 1 - value and tells it.
// CVKRockerSwitch: a left press or a wheel notch tells -1 (minus half, negative distance) or +1
//   inside an edit; a one-shot timer (100 ms after a press, 50 ms after a notch) returns the value
//   to 0, tells it and ends the edit. A notch while the timer waits is dropped; a press during the
//   wait tells again, opens another edit and restarts the wait, and the tick closes one edit.
// CSaveLoadButton: tells 0.5 for the right button alone (state exactly 8), 1.0 for any other
//   press with the left or right button; needs a listener; the keyboard never presses it.
//
// Callers: the frame and the preset system's editor on the GUI thread, timer ticks included.
// Only the rocker's timer allocates.
#pragma once

#include "platform/gui/cbuttons.h"
#include "platform/gui/cswitches.h"

namespace tapestrine::controls {

// A hovered flag that the entered and exited handlers set and clear, repainting the control.
template <typename Base>
class WithHoverFlag : public Base {
public:
    using Base::Base;
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override { return setHovered(true); }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override { return setHovered(false); }
    bool isHovered() const { return hovered; }

protected:
    bool hovered = false;

private:
    CMouseEventResult setHovered(bool state) {
        hovered = state;
        this->invalid();
        return kMouseEventHandled;
    }
};

}  // namespace tapestrine::controls

class CVKKickButton : public tapestrine::controls::WithHoverFlag<CKickButton> {
public:
    CVKKickButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                  CBitmap* background, const CPoint& offset, bool doubleClickOnly);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

    bool isDoubleClickOnly() const { return doubleClickOnly; }

    // From an accepted press to the release. The preset row may clear it (then setDirty(true)) to
    // show the button released while its release is still to come.
    bool pressed = false;

protected:
    bool doubleClickOnly;
};

class CVKOnOffButton : public tapestrine::controls::WithHoverFlag<COnOffButton> {
public:
    CVKOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
};

class CVKRockerSwitch : public CRockerSwitch {
public:
    CVKRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                    CBitmap* background, const CPoint& offset, int32_t style);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CRockerSwitch::onWheel;

    // -1 while the mouse is over the minus half, +1 over the plus half, 0 elsewhere.
    int32_t getHoverSide() const { return hoverSide; }
    bool isReturnPending() const { return timer != nullptr; }

protected:
    // -1 left of the horizontal middle of the control, +1 from the middle on.
    float halfOf(const CPoint& where) const;
    // Tells value inside a new edit and (re)starts the return timer, made with period ms if none waits.
    void push(float pushed, int32_t period);

    int32_t hoverSide = 0;
};

class CSaveLoadButton : public tapestrine::controls::WithHoverFlag<CKickButton> {
public:
    CSaveLoadButton(const CRect& size, CControlListener* listener, int32_t tag, int32_t heightOfOneImage,
                    CBitmap* background, const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override { return kKeyNotHandled; }
    int32_t onKeyUp(VstKeyCode& keyCode) override { return kKeyNotHandled; }
};
