// CView: a reference-counted rectangle of the frame that draws itself and may answer the mouse,
// the wheel and the keyboard. Every view is a direct child of the frame, so local and frame
// coordinates are the same.
//
// Callers: the frame and the editors, on the GUI thread. The base allocates nothing.
#pragma once

#include <cstring>

#include "platform/gui/cbase_object.h"
#include "platform/gui/geometry.h"
#include "platform/gui/gui_constants.h"

class CBitmap;
class CDrawContext;
class CFrame;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    // A copy shows the same background (with its own reference) and belongs to no frame.
    CView(const CView& other);
    CView& operator=(const CView&) = delete;
    ~CView() override;

    // Draws the background bitmap over the view, if any, and marks the view clean.
    virtual void draw(CDrawContext* context);
    // Repaint of part of the view; views that do not care draw themselves whole.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect) { draw(context); }

    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // Vertical wheel; true when used. The default ignores it.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // Any axis: a horizontal turn arrives at the vertical handler with its sign flipped.
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // Keys answer kKeyHandled (1) or kKeyNotHandled (-1, the default).
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    // Asks the frame to repaint the whole view at its next idle.
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);

    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const {
        rect = size;
        return rect;
    }
    // Moves or resizes the view; the old and the new place are repainted unless invalid is false.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1) { return size.pointInside(where); }

    virtual void setMouseEnabled(bool state = true) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setTransparency(bool state) { transparent = state; }
    bool getTransparency() const { return transparent; }

    // Keyboard focus: the frame gives it to views that want it when they are clicked.
    virtual bool wantsFocus() const { return wantsFocusFlag; }
    void setWantsFocus(bool state) { wantsFocusFlag = state; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // The background bitmap; the view holds a reference while it shows it.
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background; }

    // Set while the view is a child of a frame.
    CFrame* getFrame() const { return frame; }
    CView* getParentView() const { return parentView; }
    bool isAttached() const { return parentView != nullptr; }
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);

    CPoint& frameToLocal(CPoint& point) const { return point; }
    CPoint& localToFrame(CPoint& point) const { return point; }

    // Class-name test along the class chain ("CView", "CControl", ...).
    virtual bool isTypeOf(IdStringPtr type) const;
    virtual CView* newCopy() const { return nullptr; }

protected:
    CRect size;
    CBitmap* background = nullptr;
    CFrame* frame = nullptr;
    CView* parentView = nullptr;

private:
    bool dirty = false;
    bool mouseEnabled = true;
    bool visible = true;
    bool transparent = false;
    bool wantsFocusFlag = false;
};

// Declares a view class's name for isTypeOf (answering its own name, then asking its base) and its
// newCopy (a copy made with the copy constructor).
#define CLASS_METHODS(ClassName, BaseName)                                               \
    bool isTypeOf(IdStringPtr type) const override {                                     \
        return (type && std::strcmp(type, #ClassName) == 0) || BaseName::isTypeOf(type); \
    }                                                                                    \
    CView* newCopy() const override {                                                    \
        return new ClassName(*this);                                                     \
    }
