// A top-level Win32 window for the editor tests: the native window (HWND) a Windows AAX host gives
// the plug-in's GUI, with the host's message loop and the window system's view of what the plug-in
// put into it. Lives on the test's thread; the plug-in's windows in it belong to that thread too.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

namespace tapestrine::bridge::testing {

class Win32Window {
public:
    Win32Window() {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = kClass;
        RegisterClassExW(&description);  // fails harmlessly when an earlier window registered it
        window_ = CreateWindowExW(0, kClass, L"AAX test host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 900, 640, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window_) return;
        // The pointer away from the window, so no control under it shows a readout.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        // A pop-up without caption, shown without activation: Wine's X11 driver hands a captioned
        // or activated window to the window manager, and without one (Xvfb) each unmap of such a
        // window waits two seconds for it.
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
        pump();
    }
    ~Win32Window() {
        if (window_) DestroyWindow(window_);
        pump();
    }
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool open() const { return window_ != nullptr; }
    HWND hwnd() const { return window_; }
    // The window as a plug-in receives it in effEditOpen.
    void* handle() const { return window_; }

    // The first child window the plug-in made in it, or null.
    HWND child() const { return GetWindow(window_, GW_CHILD); }
    int children() const {
        int count = 0;
        for (HWND c = child(); c; c = GetWindow(c, GW_HWNDNEXT)) ++count;
        return count;
    }
    // Every window of this thread, top-level or not: a plug-in that leaves one behind shows here.
    static int threadWindows() {
        int count = 0;
        EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
        return count;
    }

    // Delivers the messages waiting for this thread's windows (paint, timers), as the host's loop does.
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // A pixel of window as the screen shows it, 0x00RRGGBB.
    static uint32_t pixel(HWND window, int x, int y) {
        HDC dc = GetDC(window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }

private:
    static constexpr wchar_t kClass[] = L"TapestrineAaxTestHost";

    static BOOL CALLBACK countWindow(HWND window, LPARAM count) {
        ++*reinterpret_cast<int*>(count);
        EnumChildWindows(window, countChild, count);
        return TRUE;
    }
    static BOOL CALLBACK countChild(HWND, LPARAM count) {
        ++*reinterpret_cast<int*>(count);
        return TRUE;
    }

    HWND window_ = nullptr;
};

}  // namespace tapestrine::bridge::testing
