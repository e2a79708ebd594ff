// A top-level X11 window for the editor tests: the native window a Linux AAX host would give the
// plug-in's GUI. Tests that need one skip themselves when no X display can be opened (run them
// under xvfb-run; ctest does so for the tests labelled xvfb).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>

namespace tapestrine::bridge::testing {

class X11Window {
public:
    X11Window() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 900, 600, 0, 0, 0);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    ~X11Window() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    bool open() const { return display_ != nullptr; }
    // The window id as a plug-in receives it in effEditOpen.
    void* handle() const { return reinterpret_cast<void*>(uintptr_t(window_)); }
    // Child windows the plug-in made in it.
    int children() const {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        XSync(display_, False);
        if (!XQueryTree(display_, window_, &root, &parent, &list, &count)) return -1;
        if (list) XFree(list);
        return int(count);
    }

private:
    Display* display_;
    Window window_ = 0;
};

#define TAPESTRINE_NEEDS_X_DISPLAY(window) \
    if (!(window).open()) GTEST_SKIP() << "needs an X display: run under xvfb-run (ctest label xvfb)"

}  // namespace tapestrine::bridge::testing
