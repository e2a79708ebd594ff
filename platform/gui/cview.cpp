// CView: geometry, flags, background and the default (ignoring) event handlers.
#include "platform/gui/cview.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/cframe.h"

CView::CView(const CRect& rect) : size(rect) {}

// Frame and parent are not copied, so the copy starts detached.
CView::CView(const CView& other)
    : CBaseObject(other),
      size(other.size),
      background(other.background),
      dirty(other.dirty),
      mouseEnabled(other.mouseEnabled),
      visible(other.visible),
      transparent(other.transparent),
      wantsFocusFlag(other.wantsFocusFlag) {
    // The copy takes its own reference, so each view's destructor forgets exactly once.
    if (background) background->remember();
}

CView::~CView() {
    if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
    if (background && context) background->draw(context, size);
    // Being drawn marks the view clean.
    setDirty(false);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&) {
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const CButtonState&) {
    return false;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons) {
    // A horizontal turn reaches the vertical handler negated; for example, X distance 2 arrives as
    // -2.
    if (axis == kMouseWheelAxisX) return onWheel(where, distance * -1.0f, buttons);
    return onWheel(where, distance, buttons);
}

int32_t CView::onKeyDown(VstKeyCode&) {
    return kKeyNotHandled;
}
int32_t CView::onKeyUp(VstKeyCode&) {
    return kKeyNotHandled;
}

void CView::invalid() {
    // The dirty flag is cleared because the frame's repaint replaces it.
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect) {
    // Without a frame, or while hidden, nothing is asked for.
    if (frame && visible) frame->invalidRect(rect);
}

void CView::setViewSize(const CRect& rect, bool invalidate) {
    // The old place is marked before the size changes and the new place after it, so both get
    // repainted.
    if (invalidate) invalidRect(size);
    size = rect;
    if (invalidate) invalid();
}

void CView::setVisible(bool state) {
    if (visible == state) return;
    // The view is marked while still visible, because invalidRect does nothing once visible is
    // false.
    if (!state) invalidRect(size);
    visible = state;
    if (state) invalid();
}

void CView::setBackground(CBitmap* newBackground) {
    if (newBackground == background) return;
    // The new bitmap is remembered before the old one is forgotten; the equality test above keeps
    // a bitmap from being forgotten when it is set again.
    if (newBackground) newBackground->remember();
    if (background) background->forget();
    background = newBackground;
    setDirty(true);
}

bool CView::attached(CView* parent) {
    parentView = parent;
    // The frame is taken from the parent, or cleared with no parent.
    frame = parent ? parent->getFrame() : nullptr;
    return true;
}

bool CView::removed(CView*) {
    parentView = nullptr;
    frame = nullptr;
    return true;
}

bool CView::isTypeOf(IdStringPtr type) const {
    // End of the isTypeOf chain; a null type matches nothing.
    return type && std::strcmp(type, "CView") == 0;
}
