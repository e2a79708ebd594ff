// The platform interface of the frame's own window: a child of the host's window that shows the
// frame's pixels and reports mouse and keyboard events. On Linux an X11 window with its own
// display connection whose events the frame's idle reads; on Windows a window whose procedure
// hands the host's messages to the frame as they arrive and ticks the frame with a window timer.
//
// Callers: CFrame on the GUI thread. Creating a window allocates.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/geometry.h"

class IPlatformFrameCallback;

namespace tapestrine::gui {

class Surface;

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // The window's native handle (an X11 Window id on Linux, an HWND on Windows).
    virtual void* nativeHandle() const = 0;
    // Shows region of pixels (the frame's whole picture) in the window.
    virtual void present(const Surface& pixels, const CRect& region) = 0;
    // Reads every pending event and hands it to frame; returns when none is left. (Windows: the
    // messages reach the window through the host's message loop; nothing waits here.)
    virtual void processEvents(IPlatformFrameCallback& frame) = 0;
    // The mouse position in window pixels and the buttons and modifiers held; false when unknown.
    virtual bool mouseLocation(CPoint& where) = 0;
    virtual int32_t mouseButtons() = 0;
    // Both at once; a window system that can answer both with one request overrides it.
    virtual bool pointerState(CPoint& where, int32_t& buttons) {
        buttons = mouseButtons();
        return mouseLocation(where);
    }
    virtual void takeKeyboardFocus() = 0;
    // Gives up the hold that the window system put on the pointer when a button went down in the
    // window, so that a pop-up opened during the press can take the pointer. A window system that
    // hands the pointer over by itself needs nothing here.
    virtual void releasePointer() {}
};

// A window of width x height inside parent (the host's native window); nullptr when parent is
// null or no window can be opened (no display). Where events arrive without the frame asking
// (Windows), they go to frame, which must outlive the window.
std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int width, int height,
                                                     IPlatformFrameCallback& frame);

}  // namespace tapestrine::gui
