// IPlatformFrameCallback: how the platform window hands its events to the frame. CFrame
// implements it; a frame class may override a handler (for example to take the keyboard focus
// before a click is dispatched) and then call CFrame's.
//
// Callers: the platform window while the frame's idle reads its events, and tests that inject
// events into a headless frame; GUI thread.
#pragma once

#include "platform/gui/geometry.h"
#include "platform/gui/gui_constants.h"

class IPlatformFrameCallback {
public:
    virtual ~IPlatformFrameCallback() = default;
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    // The mouse left the frame's window.
    virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                      const CButtonState& buttons) = 0;
    virtual bool platformOnKeyDown(VstKeyCode& keyCode) = 0;
    virtual bool platformOnKeyUp(VstKeyCode& keyCode) = 0;
    // Part of the window was uncovered and must be shown again.
    virtual void platformOnExpose(const CRect& rect) = 0;
    // The window got (true) or lost (false) the keyboard.
    virtual void platformOnActivate(bool active) = 0;
    // The window's own tick between the host's idle calls (Windows): due timers fire and what
    // became invalid is painted and shown.
    virtual void platformOnTimer() = 0;
};
