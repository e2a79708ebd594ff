// A stand-in host window and XTest input for the X11 tests.
#include "tests/platform_gui/x11_fixture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace guitest {

// With no display the constructor returns early, leaving a null connection and id 0; the
// destructor then does nothing. Otherwise the black window is mapped and XSync waits until the
// server has handled the map, so a frame can be made its child right away.
HostWindow::HostWindow(int width, int height) : connection(XOpenDisplay(nullptr)), id(0) {
    if (!connection) return;
    const int screen = DefaultScreen(connection);
    id = XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0, width, height, 0,
                             BlackPixel(connection, screen), BlackPixel(connection, screen));
    XMapWindow(connection, id);
    XSync(connection, False);
}

HostWindow::~HostWindow() {
    if (!connection) return;
    XDestroyWindow(connection, id);
    XCloseDisplay(connection);
}

// The X window id widened into a pointer, the form CFrame takes as its parent handle.
void* HostWindow::handle() const {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

int HostWindow::childCount() const {
    // XQueryTree allocates the children array, which must be freed with XFree; only the count is
    // kept, as of this moment.
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(connection, id, &root, &parent, &children, &count);
    if (children) XFree(children);
    return static_cast<int>(count);
}

void HostWindow::moveTo(int x, int y) {
    // XTest moves the pointer in root coordinates, so frame coordinates are first translated
    // through the host window. XSync waits until the server has the event before returning.
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(connection, id, DefaultRootWindow(connection), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(connection, DefaultScreen(connection), rootX, rootY, CurrentTime);
    XSync(connection, False);
}

void HostWindow::press(unsigned int button) {
    XTestFakeButtonEvent(connection, button, True, CurrentTime);
    XSync(connection, False);
}

void HostWindow::release(unsigned int button) {
    XTestFakeButtonEvent(connection, button, False, CurrentTime);
    XSync(connection, False);
}

void HostWindow::click(int x, int y, unsigned int button) {
    moveTo(x, y);
    press(button);
    release(button);
}

void HostWindow::key(unsigned long keysym) {
    // The keysym goes through the server's current keyboard map, then is pressed and released in
    // one call.
    const KeyCode code = XKeysymToKeycode(connection, keysym);
    XTestFakeKeyEvent(connection, code, True, CurrentTime);
    XTestFakeKeyEvent(connection, code, False, CurrentTime);
    XSync(connection, False);
}

void HostWindow::pressKey(unsigned long keysym) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, keysym), True, CurrentTime);
    XSync(connection, False);
}

void HostWindow::releaseKey(unsigned long keysym) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, keysym), False, CurrentTime);
    XSync(connection, False);
}

CColor HostWindow::screenPixel(int x, int y) {
    // Reads one window pixel; red comes from bits 16–23, green from 8–15 and blue from 0–7, with
    // alpha always 255. A failed read returns transparent, which equals no opaque colour.
    XImage* image = XGetImage(connection, id, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return kTransparentCColor;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return CColor{static_cast<uint8_t>((pixel >> 16) & 0xFF), static_cast<uint8_t>((pixel >> 8) & 0xFF),
                  static_cast<uint8_t>(pixel & 0xFF), 255};
}

// Idles before each check, so done() always sees at least one idle; false after two seconds of the
// steady clock.
bool idleUntil(CFrame* frame, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        frame->idle();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// No condition: 20 rounds of about 5 ms each.
void settle(CFrame* frame) {
    for (int i = 0; i < 20; ++i) {
        frame->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace guitest
