// CFrame: construction, children, invalid regions and painting.
#include "platform/gui/cframe.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/platform_window.h"
#include "platform/gui/text_box.h"
#include "platform/gui/timer_service.h"
#include "platform/gui/vstgui_editor_interface.h"

namespace {
// Past this many separate rectangles the region becomes their union: painting a little more is
// cheaper than tracking many small pieces.
constexpr size_t kMaxRegionRects = 16;
}  // namespace

CFrame::CFrame(const CRect& rect, void* parentWindow, VSTGUIEditorInterface* editor) : CView(rect), editor(editor) {
    frame = this;
    const int width = static_cast<int>(std::ceil(rect.getWidth()));
    const int height = static_cast<int>(std::ceil(rect.getHeight()));
    picture = tapestrine::gui::createSurface(width, height);
    if (parentWindow) window = tapestrine::gui::createPlatformWindow(parentWindow, width, height, *this);
    invalid();
}

CFrame::~CFrame() {
    removeAll(true);
    window.reset();
}

void CFrame::close() {
    endOpenEdits();
    setFocusView(nullptr);
    removeAll(true);
    window.reset();
    forget();
}

void CFrame::idle() {
    if (inIdle) return;
    inIdle = true;
    remember();  // a handler may close the frame; it goes only after this idle
    if (window) window->processEvents(*this);
    tapestrine::gui::TimerService::instance().fireDue();
    redrawInvalid();
    inIdle = false;
    forget();
}

void CFrame::platformOnTimer() {
    if (inIdle) return;
    inIdle = true;
    remember();  // a timer's target may close the frame
    tapestrine::gui::TimerService::instance().fireDue();
    redrawInvalid();
    inIdle = false;
    forget();
}

void CFrame::doIdleStuff() {
    if (editor) editor->doIdleStuff();
}

void* CFrame::getSystemWindow() const {
    return window ? window->nativeHandle() : nullptr;
}

bool CFrame::addView(CView* view) {
    if (!view || view == this) return false;
    if (isChild(view)) return true;
    // The frame takes over the caller's reference: a view made with new and added belongs to the
    // frame, and removing it with withForget releases it.
    children.push_back(view);
    view->attached(this);
    view->invalid();
    return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    forgetEventTargets(view);
    invalidRect(view->getViewSize());
    children.erase(it);
    view->removed(this);
    if (withForget) view->forget();
    return true;
}

bool CFrame::removeAll(bool withForget) {
    // One at a time from the top, so a view that looks at the frame while it goes sees the rest.
    while (!children.empty()) removeView(children.back(), withForget);
    return true;
}

bool CFrame::bringToFront(CView* view) {
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    children.erase(it);
    children.push_back(view);
    view->invalid();
    return true;
}

bool CFrame::isChild(CView* view) const {
    return view && std::find(children.begin(), children.end(), view) != children.end();
}

CView* CFrame::getView(int32_t index) const {
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children[static_cast<size_t>(index)];
}

CView* CFrame::getViewAt(const CPoint& where) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->getViewSize().pointInside(where)) return *it;
    }
    return nullptr;
}

void CFrame::beginEdit(int32_t index) {
    openEdits.push_back(index);
    if (editor) editor->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
    const auto open = std::find(openEdits.rbegin(), openEdits.rend(), index);
    if (open != openEdits.rend()) openEdits.erase(std::next(open).base());
    if (editor) editor->endEdit(index);
}

void CFrame::endOpenEdits() {
    // Taken out first: an override of endEdit need not come back here.
    std::vector<int32_t> open;
    open.swap(openEdits);
    for (auto it = open.rbegin(); it != open.rend(); ++it) endEdit(*it);
}

void CFrame::invalidRect(const CRect& rect) {
    // Whole pixels, inside the frame.
    CRect r(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right), std::ceil(rect.bottom));
    r.bound(CRect(0, 0, size.getWidth(), size.getHeight()));
    if (r.isEmpty()) return;
    // Merge with every rectangle it meets until none is left to merge with.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = invalidRegion.begin(); it != invalidRegion.end(); ++it) {
            if (it->rectOverlap(r)) {
                r.unite(*it);
                invalidRegion.erase(it);
                merged = true;
                break;
            }
        }
    }
    invalidRegion.push_back(r);
    if (invalidRegion.size() > kMaxRegionRects) {
        CRect all;
        for (const CRect& piece : invalidRegion) all.unite(piece);
        invalidRegion.assign(1, all);
    }
}

void CFrame::invalid() {
    invalidRect(CRect(0, 0, size.getWidth(), size.getHeight()));
}

void CFrame::setBackgroundColor(const CColor& color) {
    if (color == backgroundColor) return;
    backgroundColor = color;
    invalid();
}

void CFrame::draw(CDrawContext* context) {
    drawRect(context, CRect(0, 0, size.getWidth(), size.getHeight()));
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    if (!context) return;
    context->setFillColor(backgroundColor);
    context->drawRect(updateRect, kDrawFilled);
    if (background) background->draw(context, CRect(0, 0, background->getWidth(), background->getHeight()));
    // Children in z-order; a copy, since a view's draw may not change the list but a careless
    // one could.
    const std::vector<CView*> order = children;
    for (CView* child : order) {
        if (!child->isVisible() || !child->getViewSize().rectOverlap(updateRect)) continue;
        context->resetClipRect();
        child->drawRect(context, updateRect);
    }
    context->resetClipRect();
    if (activeTextBox) activeTextBox->draw(context);
}

void CFrame::redrawInvalid() {
    for (CView* child : children) {
        if (child->isVisible() && child->isDirty()) child->invalid();
    }
    if (invalidRegion.empty() || !picture) return;
    const std::vector<CRect> region = std::move(invalidRegion);
    invalidRegion.clear();
    for (const CRect& rect : region) {
        CDrawContext context(*picture, rect);
        drawRect(&context, rect);
    }
    if (window) {
        for (const CRect& rect : region) window->present(*picture, rect);
    }
}

bool CFrame::renderToPng(const char* path) {
    redrawInvalid();
    return picture && picture->writePng(path);
}

void CFrame::platformOnExpose(const CRect& rect) {
    if (window && picture) window->present(*picture, rect);
}

bool CFrame::isTypeOf(IdStringPtr type) const {
    return (type && std::strcmp(type, "CFrame") == 0) || CView::isTypeOf(type);
}
