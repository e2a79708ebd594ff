// CFrame: the top view of an editor. It owns its child views (adding a view hands the caller's
// reference to the frame; z-order is the order of adding, later on top), paints the regions that
// were invalidated, dispatches mouse, wheel and keyboard events to its children, keeps the
// keyboard focus view and forwards edit gestures to the editor.
//
// With a parent window the frame opens its own child window in it (X11 on Linux, whose events it
// reads in idle(); Win32 on Windows, whose messages reach it through the host's message loop and
// whose timer ticks it between idles); without one, or when no window can be opened, it is headless: it
// paints into the same picture, which renderToPng writes out, and tests inject events through the
// IPlatformFrameCallback handlers. Callers: the editor and its views, GUI thread. Construction,
// adding views and painting allocate.
#pragma once

#include <memory>
#include <vector>

#include "platform/gui/cview.h"
#include "platform/gui/platform_frame_callback.h"

class VSTGUIEditorInterface;

class IPlatformTextEdit;
class IPlatformTextEditCallback;

namespace tapestrine::gui {
class Surface;
class PlatformWindow;
class TextBox;
}  // namespace tapestrine::gui

class CFrame : public CView, public IPlatformFrameCallback {
public:
    // editor may be null; then edit gestures are recorded by nobody.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Closes the window, releases every child and then the frame's own reference.
    virtual void close();
    // Reads the window's events, fires due timers and repaints what is invalid.
    virtual void idle();
    // The editor's idle work, asked for by a control while it tracks the mouse.
    virtual void doIdleStuff();
    VSTGUIEditorInterface* getEditor() const { return editor; }
    // The frame's own native window; null while headless.
    void* getSystemWindow() const;
    bool isHeadless() const { return window == nullptr; }

    // Adding a view already in the frame does nothing; otherwise the frame takes over the
    // caller's reference and repaints the view. Removing releases that reference, unless
    // withForget is false: then the caller holds it again.
    virtual bool addView(CView* view);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    // Moves a child to the top of the z-order, keeping its reference.
    bool bringToFront(CView* view);
    bool isChild(CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    CView* getView(int32_t index) const;
    // The topmost visible child whose rectangle holds where; nullptr over the background.
    CView* getViewAt(const CPoint& where) const;

    virtual void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // Gives the keyboard focus to the frame's own window (an open text box loses it and commits).
    virtual void focusPlatformWindow();
    // Lets go of the pointer that the press now under way holds in the frame's window, so that a
    // pop-up window can take it; the press's release then goes to that window.
    void releaseMouseCapture();

    // A text box for field, drawn by the frame over it and fed with the frame's keys while open.
    virtual IPlatformTextEdit* createPlatformTextEdit(IPlatformTextEditCallback* field);
    // Kept by the box itself while it is open.
    void setActiveTextBox(tapestrine::gui::TextBox* box);
    void clearActiveTextBox(tapestrine::gui::TextBox* box);
    tapestrine::gui::TextBox* getActiveTextBox() const { return activeTextBox; }

    // Edit gestures of the frame's controls, forwarded to the editor. The frame keeps the ones
    // still open, so that closing never leaves a host's gesture open.
    virtual void beginEdit(int32_t index);
    virtual void endEdit(int32_t index);
    // Ends every gesture still open, latest first, through endEdit. close() calls it first.
    void endOpenEdits();

    // Where the mouse is (frame pixels) and which buttons and modifiers are held; false when
    // the frame cannot tell (headless and no event seen yet). While a platform mouse event is
    // dispatched (down, moved, up, wheel) the buttons are that event's (after a release, the
    // modifiers still held), since the window's events may be read after the pointer has moved on;
    // between events the window is asked (headless: the last event seen).
    bool getCurrentMouseLocation(CPoint& where);
    CButtonState getCurrentMouseButtons();
    // Between these two (an editor's idle pass) the window system is asked where the mouse is
    // once, and again only after a mouse event: every step of the pass sees the same state, and
    // the pass costs one request to the window system instead of one per question.
    void beginPointerPass();
    void endPointerPass();

    void invalidRect(const CRect& rect) override;
    void invalid() override;
    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    // Paints what is invalid and writes the frame's picture to a PNG file; false when it cannot.
    bool renderToPng(const char* path);
    // The frame's picture as last painted (pixels can be read back from it).
    const tapestrine::gui::Surface* getPicture() const { return picture.get(); }
    // Paints every invalid region now (idle does this after reading events).
    void redrawInvalid();

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CView::onWheel;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons) override;
    bool platformOnKeyDown(VstKeyCode& keyCode) override;
    bool platformOnKeyUp(VstKeyCode& keyCode) override;
    void platformOnExpose(const CRect& rect) override;
    void platformOnActivate(bool active) override;
    void platformOnTimer() override;

    bool isTypeOf(IdStringPtr type) const override;

private:
    CView* mouseTargetAt(const CPoint& where, const CButtonState& buttons) const;
    void updateHover(CPoint& where, const CButtonState& buttons);
    void forgetEventTargets(CView* view);
    void recordMouse(const CPoint& where, const CButtonState& buttons);
    // The window's pointer state, asked at most once per pointer pass; false when unknown.
    bool askPointer();

    VSTGUIEditorInterface* editor;
    std::unique_ptr<tapestrine::gui::Surface> picture;
    std::unique_ptr<tapestrine::gui::PlatformWindow> window;
    std::vector<CView*> children;
    std::vector<CRect> invalidRegion;
    CColor backgroundColor = kBlackCColor;
    std::vector<int32_t> openEdits;  // begun and not yet ended, in order
    CView* focusView = nullptr;
    CView* mouseDownView = nullptr;  // holds a reference while a press is captured
    CView* hoverView = nullptr;
    tapestrine::gui::TextBox* activeTextBox = nullptr;
    CPoint lastMouse;
    int32_t lastButtons = 0;
    bool mouseKnown = false;
    // The buttons and modifiers of the platform mouse event being dispatched, while one is.
    bool inMouseEvent = false;
    int32_t eventButtons = 0;
    // The window's pointer state as last asked inside a pointer pass.
    bool pointerPass = false;
    bool pointerAsked = false;
    bool pointerKnown = false;
    CPoint pointerWhere;
    int32_t pointerButtons = 0;
    bool inIdle = false;
};
