// The frame's window on Windows: a child of the host's window whose procedure hands mouse and key
// messages to the frame as they arrive (the host's message loop runs it), copies the frame's
// picture to the screen, and ticks the frame's timers and repaints with a window timer between the
// host's idle calls.
//
// The host may close the editor from inside a nested message loop (a menu, a file dialog, a message
// box) that one of our handlers started, or destroy its window before closing the editor. So the
// window's state lives in a shared core that every running procedure call holds: when the frame lets
// go of its window, the core is marked closed and the calls still on the stack return without
// touching the frame; when the host destroys the window first, the core notes it and closing does not
// destroy it again.
#include <memory>

#include "platform/gui/platform_frame_callback.h"
#include "platform/gui/platform_window.h"
#include "platform/gui/win32/dib_surface.h"
#include "platform/gui/win32/gdiplus_session.h"
#include "platform/gui/win32/modal_loops.h"
#include "platform/gui/win32/win32_keys.h"

namespace tapestrine::gui {

namespace {

constexpr wchar_t kClassName[] = L"VEK417TapestrineFrame";
constexpr UINT_PTR kTickTimer = 1;
// The frame's timers and repaints run this often while the host does not call idle.
constexpr UINT kTickMs = 15;
// One notch of a mouse wheel.
constexpr float kWheelNotch = 120.0f;

// Windows of the class alive in this module: the class is registered with the first and
// unregistered after the last, so the module can be unloaded and loaded again.
int classUsers = 0;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool useClass() {
    if (classUsers == 0) {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = windowProcedure;
        description.hInstance = win32::thisModule();
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        description.lpszClassName = kClassName;
        if (!RegisterClassExW(&description)) return false;
    }
    ++classUsers;
    return true;
}

void releaseClass() {
    if (--classUsers == 0) UnregisterClassW(kClassName, win32::thisModule());
}

CPoint pointOf(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

struct WindowCore : std::enable_shared_from_this<WindowCore> {
    HWND window = nullptr;
    IPlatformFrameCallback* frame = nullptr;
    const win32::DibSurface* shown = nullptr;  // the frame's picture, once presented
    bool closed = false;                       // the frame let go of its window
    bool destroyed = false;                    // the window is gone (WM_DESTROY seen)
    bool tracking = false;                     // TrackMouseEvent armed for the leave
    int handling = 0;                          // input or timer handlers on the stack
    CPoint lastMouse;
    int32_t lastButtons = 0;
    bool mouseKnown = false;

    bool live() const { return !closed && !destroyed && frame; }

    void copyToScreen(HDC screen, const RECT& area) const {
        if (!shown) return;
        BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, shown->dc(), area.left,
               area.top, SRCCOPY);
    }

    // Runs one handler of the frame unless another is on the stack: input that arrives through a
    // nested message loop a handler started waits for no one and is dropped.
    template <typename Handler>
    void handle(Handler&& handler) {
        if (!live() || handling > 0) return;
        ++handling;
        handler(*frame);
        --handling;
    }

    void mouseDown(int32_t button, WPARAM wParam, LPARAM lParam, bool isDouble) {
        if (!live()) return;
        SetCapture(window);
        if (GetFocus() != window) SetFocus(window);
        CPoint where = pointOf(lParam);
        lastMouse = where;
        lastButtons = win32::buttonsOf(wParam) | button;
        mouseKnown = true;
        const int32_t buttons = button | win32::mouseModifiersOf(wParam) | (isDouble ? kDoubleClick : 0);
        handle([&](IPlatformFrameCallback& f) { f.platformOnMouseDown(where, buttons); });
    }

    void mouseUp(int32_t button, WPARAM wParam, LPARAM lParam) {
        const int32_t stillHeld = win32::buttonsOf(wParam);
        if (stillHeld == 0 && GetCapture() == window) ReleaseCapture();
        CPoint where = pointOf(lParam);
        lastMouse = where;
        lastButtons = stillHeld;
        mouseKnown = true;
        const int32_t buttons = button | win32::mouseModifiersOf(wParam);
        handle([&](IPlatformFrameCallback& f) { f.platformOnMouseUp(where, buttons); });
    }

    void mouseMoved(WPARAM wParam, LPARAM lParam) {
        if (!tracking && !destroyed) {
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window, 0};
            tracking = TrackMouseEvent(&leave) != FALSE;
        }
        CPoint where = pointOf(lParam);
        lastMouse = where;
        lastButtons = win32::buttonsOf(wParam);
        mouseKnown = true;
        const int32_t buttons = lastButtons | win32::mouseModifiersOf(wParam);
        handle([&](IPlatformFrameCallback& f) { f.platformOnMouseMoved(where, buttons); });
    }

    void wheel(CMouseWheelAxis axis, WPARAM wParam, LPARAM lParam) {
        // The wheel's message carries screen coordinates.
        POINT screen{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(window, &screen);
        const CPoint where(screen.x, screen.y);
        const float distance = static_cast<short>(HIWORD(wParam)) / kWheelNotch;
        const int32_t buttons = win32::buttonsOf(LOWORD(wParam)) | win32::mouseModifiersOf(LOWORD(wParam));
        handle([&](IPlatformFrameCallback& f) { f.platformOnMouseWheel(where, axis, distance, buttons); });
    }

    bool message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        result = 0;
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC screen = BeginPaint(window, &paint);
                copyToScreen(screen, paint.rcPaint);
                EndPaint(window, &paint);
                return true;
            }
            case WM_PRINTCLIENT: {
                RECT all{};
                GetClientRect(window, &all);
                copyToScreen(reinterpret_cast<HDC>(wParam), all);
                return true;
            }
            case WM_ERASEBKGND:
                result = 1;  // every pixel comes from the picture
                return true;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                mouseDown(kLButton, wParam, lParam, message == WM_LBUTTONDBLCLK);
                return true;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
                mouseDown(kRButton, wParam, lParam, message == WM_RBUTTONDBLCLK);
                return true;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONDBLCLK:
                mouseDown(kMButton, wParam, lParam, message == WM_MBUTTONDBLCLK);
                return true;
            case WM_LBUTTONUP:
                mouseUp(kLButton, wParam, lParam);
                return true;
            case WM_RBUTTONUP:
                mouseUp(kRButton, wParam, lParam);
                return true;
            case WM_MBUTTONUP:
                mouseUp(kMButton, wParam, lParam);
                return true;
            case WM_MOUSEMOVE:
                mouseMoved(wParam, lParam);
                return true;
            case WM_MOUSELEAVE: {
                tracking = false;
                CPoint where = lastMouse;
                const int32_t buttons = lastButtons | win32::heldModifiers();
                handle([&](IPlatformFrameCallback& f) { f.platformOnMouseExited(where, buttons); });
                return true;
            }
            case WM_MOUSEWHEEL:
                wheel(kMouseWheelAxisY, wParam, lParam);
                return true;
            case WM_MOUSEHWHEEL:
                wheel(kMouseWheelAxisX, wParam, lParam);
                return true;
            case WM_CAPTURECHANGED:
                lastButtons = 0;
                return true;
            case WM_GETDLGCODE:
                result = DLGC_WANTALLKEYS;
                return true;
            case WM_KEYDOWN:
            case WM_KEYUP: {
                VstKeyCode key = win32::keyCodeOf(wParam);
                bool used = false;
                handle([&](IPlatformFrameCallback& f) {
                    used = message == WM_KEYDOWN ? f.platformOnKeyDown(key) : f.platformOnKeyUp(key);
                });
                // Keys the editor does not use go on to the host.
                return used;
            }
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                handle([&](IPlatformFrameCallback& f) { f.platformOnActivate(message == WM_SETFOCUS); });
                return true;
            case WM_TIMER:
                if (wParam != kTickTimer) return false;
                handle([](IPlatformFrameCallback& f) { f.platformOnTimer(); });
                return true;
            case WM_DESTROY:
                // The host's window went first; the frame is told when it closes.
                destroyed = true;
                KillTimer(window, kTickTimer);
                return true;
            case WM_NCDESTROY:
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                destroyed = true;
                return false;
            default:
                return false;
        }
    }

    void close() {
        // A handler on the stack may be waiting in a menu or dialog: it gets its answer and returns.
        if (handling > 0) win32::endModalLoops();
        closed = true;
        frame = nullptr;
        shown = nullptr;
        if (!destroyed && window) {
            KillTimer(window, kTickTimer);
            if (GetCapture() == window) ReleaseCapture();
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            DestroyWindow(window);
            destroyed = true;
        }
        window = nullptr;
        releaseClass();
    }
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        static_cast<WindowCore*>(creation->lpCreateParams)->window = window;
    }
    auto* core = reinterpret_cast<WindowCore*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!core) return DefWindowProcW(window, message, wParam, lParam);
    // Kept alive for this call even if a handler closes the frame and with it the window.
    const std::shared_ptr<WindowCore> hold = core->shared_from_this();
    LRESULT result = 0;
    if (hold->message(message, wParam, lParam, result)) return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32Window final : public PlatformWindow {
public:
    explicit Win32Window(std::shared_ptr<WindowCore> core) : core(std::move(core)) {}
    ~Win32Window() override { core->close(); }
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void* nativeHandle() const override { return core->window; }

    void present(const Surface& pixels, const CRect& region) override {
        if (!pixels.hasPixels() || core->destroyed) return;
        core->shown = &static_cast<const win32::DibSurface&>(pixels);
        if (region.isEmpty()) return;
        GdiFlush();
        HDC screen = GetDC(core->window);
        if (!screen) return;
        core->copyToScreen(screen, RECT{static_cast<LONG>(region.left), static_cast<LONG>(region.top),
                                        static_cast<LONG>(region.right), static_cast<LONG>(region.bottom)});
        ReleaseDC(core->window, screen);
    }

    // The host's message loop hands the window its messages; nothing is waiting here.
    void processEvents(IPlatformFrameCallback&) override {}

    bool mouseLocation(CPoint& where) override {
        // Where the last message put the mouse, so that input posted to the window counts as real.
        if (core->mouseKnown) {
            where = core->lastMouse;
            return true;
        }
        POINT cursor;
        if (core->destroyed || !GetCursorPos(&cursor) || !ScreenToClient(core->window, &cursor)) return false;
        where = CPoint(cursor.x, cursor.y);
        return true;
    }

    int32_t mouseButtons() override { return core->lastButtons | win32::heldModifiers(); }

    void takeKeyboardFocus() override {
        if (!core->destroyed) SetFocus(core->window);
    }

    // The capture taken at the press goes, so that a menu or dialog opened by the press gets the
    // mouse.
    void releasePointer() override {
        if (!core->destroyed && GetCapture() == core->window) ReleaseCapture();
    }

private:
    std::shared_ptr<WindowCore> core;
    win32::GdiplusUse gdiplus;  // GDI+ runs while a frame window is open
};

}  // namespace

std::unique_ptr<PlatformWindow> createPlatformWindow(void* parent, int width, int height,
                                                     IPlatformFrameCallback& frame) {
    if (!parent || width <= 0 || height <= 0 || !IsWindow(static_cast<HWND>(parent))) return nullptr;
    if (!useClass()) return nullptr;
    auto core = std::make_shared<WindowCore>();
    core->frame = &frame;
    HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                  static_cast<HWND>(parent), nullptr, win32::thisModule(), core.get());
    if (!window) {
        releaseClass();
        return nullptr;
    }
    SetTimer(window, kTickTimer, kTickMs, nullptr);
    return std::make_unique<Win32Window>(std::move(core));
}

}  // namespace tapestrine::gui
