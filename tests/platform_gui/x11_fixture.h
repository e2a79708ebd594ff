// A plain X11 top-level window standing in for a host's editor window, XTest input at frame
// coordinates, pixel reads from the screen, and a loop that idles a frame until something
// happened. For the tests that need a display (run under Xvfb).
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "platform/gui/cframe.h"

namespace guitest {

class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void* handle() const;
    Display* display() const { return connection; }
    Window window() const { return id; }
    // Number of child windows the host window has now.
    int childCount() const;

    // Synthetic input through XTest, at frame coordinates of a frame sitting at (0, 0).
    void moveTo(int x, int y);
    void click(int x, int y, unsigned int button = 1);
    void press(unsigned int button);
    void release(unsigned int button);
    void key(unsigned long keysym);
    // A key held down and let go again apart (a modifier held across a click).
    void pressKey(unsigned long keysym);
    void releaseKey(unsigned long keysym);
    // The colour on screen at frame coordinates (x, y), opaque.
    CColor screenPixel(int x, int y);

private:
    Display* connection;
    Window id;
};

// Calls frame->idle() every few milliseconds until done() or two seconds have passed.
bool idleUntil(CFrame* frame, const std::function<bool()>& done);

// Idles the frame for a short while, so that the server's pending events have arrived.
void settle(CFrame* frame);

}  // namespace guitest
