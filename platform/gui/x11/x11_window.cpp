// The frame's window on Linux: an X11 child of the host's window on a display connection of its
// own. Events are read when the frame's idle asks; pixels are shown by copying the frame's cairo
// picture into the window.
#include <X11/Xlib.h>
#include <cairo-xlib.h>

#include <cmath>
#include <cstdint>

#include "platform/gui/cairo/cairo_surface.h"
#include "platform/gui/platform_frame_callback.h"
#include "platform/gui/platform_window.h"
#include "platform/gui/x11/x11_keys.h"

namespace tapestrine::gui {

namespace {

// Two presses of one button closer than this in time and distance make a double click.
constexpr Time kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

// Xlib's error handler belongs to the whole process and its default ends it. While we check the
// host's window id a handler that only records the error stands in, and the old one returns.
bool xErrorSeen = false;
int recordError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

bool windowExists(Display* display, Window window) {
    XSync(display, False);
    xErrorSeen = false;
    XErrorHandler previous = XSetErrorHandler(recordError);
    XWindowAttributes attributes;
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return status != 0 && !xErrorSeen;
}

class X11Window final : public PlatformWindow {
public:
    X11Window(Display* display, Window window, Visual* visual, int width, int height)
        : display(display), window(window), screen(cairo_xlib_surface_create(display, window, visual, width, height)) {}
    ~X11Window() override {
        cairo_surface_destroy(screen);
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void* nativeHandle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

    void present(const Surface& pixels, const CRect& region) override {
        if (!pixels.hasPixels() || region.isEmpty()) return;
        cairo_t* cr = cairo_create(screen);
        cairo_set_source_surface(cr, static_cast<const CairoSurface&>(pixels).handle(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, region.left, region.top, region.getWidth(), region.getHeight());
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(screen);
        XFlush(display);
    }

    void processEvents(IPlatformFrameCallback& frame) override {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            dispatch(event, frame);
        }
    }

    bool mouseLocation(CPoint& where) override {
        Window root, child;
        int rootX, rootY, x, y;
        unsigned int mask;
        if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) return false;
        where = CPoint(x, y);
        return true;
    }

    bool pointerState(CPoint& where, int32_t& buttons) override {
        Window root, child;
        int rootX, rootY, x, y;
        unsigned int mask = 0;
        const bool sameScreen = XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
        buttons = x11::buttonsOf(mask);
        if (!sameScreen) return false;
        where = CPoint(x, y);
        return true;
    }

    int32_t mouseButtons() override {
        Window root, child;
        int rootX, rootY, x, y;
        unsigned int mask = 0;
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
        return x11::buttonsOf(mask);
    }

    void releasePointer() override {
        // The press's implicit grab belongs to this connection; another connection's grab (the
        // pop-up's) fails until the server has seen this.
        XUngrabPointer(display, CurrentTime);
        XSync(display, False);
    }

    void takeKeyboardFocus() override {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        // Wait until the server has moved the focus, so the very next key press lands here.
        XSync(display, False);
    }

private:
    void dispatch(XEvent& event, IPlatformFrameCallback& frame) {
        switch (event.type) {
            case Expose: {
                const XExposeEvent& e = event.xexpose;
                frame.platformOnExpose(CRect(e.x, e.y, e.x + e.width, e.y + e.height));
                break;
            }
            case ButtonPress:
                pressed(event.xbutton, frame);
                break;
            case ButtonRelease: {
                const int32_t bit = buttonBit(event.xbutton.button);
                if (bit == 0) break;  // wheel buttons report on press only
                CPoint where(event.xbutton.x, event.xbutton.y);
                frame.platformOnMouseUp(where, bit | x11::modifiersOf(event.xbutton.state));
                break;
            }
            case MotionNotify: {
                // Only the latest position of a burst of moves matters.
                while (XCheckTypedWindowEvent(display, window, MotionNotify, &event)) {}
                CPoint where(event.xmotion.x, event.xmotion.y);
                frame.platformOnMouseMoved(where, x11::buttonsOf(event.xmotion.state));
                break;
            }
            case LeaveNotify: {
                if (event.xcrossing.mode != NotifyNormal) break;
                CPoint where(event.xcrossing.x, event.xcrossing.y);
                frame.platformOnMouseExited(where, x11::buttonsOf(event.xcrossing.state));
                break;
            }
            case FocusIn:
            case FocusOut:
                // Moves of the focus inside our window, or pointer-driven ones, are not the
                // keyboard going to another window.
                if (event.xfocus.mode != NotifyNormal || event.xfocus.detail == NotifyInferior ||
                    event.xfocus.detail == NotifyPointer)
                    break;
                frame.platformOnActivate(event.type == FocusIn);
                break;
            case KeyPress:
            case KeyRelease: {
                VstKeyCode key = x11::keyCodeOf(event.xkey);
                if (event.type == KeyPress)
                    frame.platformOnKeyDown(key);
                else
                    frame.platformOnKeyUp(key);
                break;
            }
            default:
                break;
        }
    }

    static int32_t buttonBit(unsigned int button) {
        switch (button) {
            case Button1:
                return kLButton;
            case Button2:
                return kMButton;
            case Button3:
                return kRButton;
            default:
                return 0;
        }
    }

    void pressed(const XButtonEvent& e, IPlatformFrameCallback& frame) {
        const CPoint where(e.x, e.y);
        const int32_t modifiers = x11::modifiersOf(e.state);
        // Buttons 4 and 5 turn the wheel up and down, 6 and 7 left and right.
        if (e.button >= 4 && e.button <= 7) {
            const bool vertical = e.button <= 5;
            const float distance = (e.button == 4 || e.button == 7) ? 1.0f : -1.0f;
            frame.platformOnMouseWheel(where, vertical ? kMouseWheelAxisY : kMouseWheelAxisX, distance,
                                       x11::buttonsOf(e.state));
            return;
        }
        const int32_t bit = buttonBit(e.button);
        if (bit == 0) return;
        const bool isDouble = e.button == lastPressButton && e.time - lastPressTime < kDoubleClickMs &&
                              std::abs(e.x - lastPressX) <= kDoubleClickDistance &&
                              std::abs(e.y - lastPressY) <= kDoubleClickDistance;
        // A third press starts a new pair.
        lastPressButton = isDouble ? 0 : e.button;
        lastPressTime = e.time;
        lastPressX = e.x;
        lastPressY = e.y;
        CPoint at = where;
        frame.platformOnMouseDown(at, bit | modifiers | (isDouble ? kDoubleClick : 0));
    }

    Display* display;
    Window window;
    cairo_surface_t* screen;
    unsigned int lastPressButton = 0;
    Time lastPressTime = 0;
    int lastPressX = 0;
    int lastPressY = 0;
};

}  // namespace

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int width, int height, IPlatformFrameCallback&) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const Window parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
    if (!windowExists(display, parentWindow)) {
        XCloseDisplay(display);
        return nullptr;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // the frame paints every pixel itself
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask;
    const Window window =
        XCreateWindow(display, parentWindow, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XWindowAttributes created;
    if (!window || !XGetWindowAttributes(display, window, &created)) {
        XCloseDisplay(display);
        return nullptr;
    }
    XMapWindow(display, window);
    XFlush(display);
    return std::make_unique<X11Window>(display, window, created.visual, width, height);
}

}  // namespace tapestrine::gui
