// The loop selectors: drag, click and wheel stepping, and the pop-up list of the list selector.
#include "controls/loop_selector.h"

#include <cmath>

#include "controls/hover_handlers.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"

using tapestrine::controls::EntryStepper;
using tapestrine::controls::truncatedEntry;

namespace {
constexpr float kDragStep = 24.0f;
constexpr float kListDragStep = 16.0f;
// Only this many cells of an open list can be highlighted.
constexpr int32_t kHighlightableCells = 10;

bool anyButton(const CButtonState& buttons) {
    return (buttons & (kLButton | kMButton | kRButton)) != 0;
}

// The value of the current entry, stored without the selectors' own setValue (which would
// recompute the entry from it).
void showEntry(CControl& control, const EntryStepper& entry) {
    control.CControl::setValue(entry.value());
}

// A move with the left button held, on a selector with a listener: reported whether or not the
// entry changed.
CMouseEventResult dragStep(CControl& control, EntryStepper& entry, const CPoint& where, float step) {
    entry.drag(where, step);
    showEntry(control, entry);
    control.getListener()->valueChanged(&control);
    control.invalid();
    return kMouseEventHandled;
}

// The release: a click that did not move steps the entry; the press's edit ends either way.
CMouseEventResult releaseStep(CControl& control, EntryStepper& entry, const CPoint& where) {
    if (entry.click(where, control.getViewSize())) {
        showEntry(control, entry);
        if (CControlListener* listener = control.getListener()) listener->valueChanged(&control);
        control.invalid();
    }
    control.endEdit();
    return kMouseEventHandled;
}

CMouseEventResult exitedAndDirty(CControl& control) {
    tapestrine::controls::hoverExited(control);
    control.setDirty(true);
    return kMouseEventHandled;
}

bool wheelStep(CControl& control, EntryStepper& entry, float distance) {
    control.beginEdit();
    entry.wheel(distance);
    showEntry(control, entry);
    if (control.isDirty()) {
        control.valueChanged();
        control.invalid();
    }
    control.endEdit();
    return true;
}
}  // namespace

CVEK417LoopSelector::CVEK417LoopSelector(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                                         int32_t entryCount)
    : CControl(size, listener, tag, strip) {
    entry.maxIndex = entryCount - 1 > 1 ? entryCount - 1 : 1;
}

void CVEK417LoopSelector::setValue(float newValue) {
    float v = newValue;
    if (v > 1.0f) v = 1.0f;
    if (!(v >= 0.0f)) v = 0.0f;
    entry.index = truncatedEntry(static_cast<double>(v * static_cast<float>(entry.maxIndex)));
    CControl::setValue(newValue);
    setDirty(true);
}

void CVEK417LoopSelector::draw(CDrawContext* context) {
    if (background) {
        const CCoord height = getHeight();
        background->draw(context, size, CPoint(0, height * entry.index), 1.0f);
        // The frame after the last entry, an overlay where the strip has one.
        background->draw(context, size, CPoint(0, height * (entry.maxIndex + 1)), 1.0f);
    }
    setDirty(false);
}

CMouseEventResult CVEK417LoopSelector::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    entry.press(where);
    return kMouseEventHandled;
}

CMouseEventResult CVEK417LoopSelector::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    if (!listener) return kMouseEventNotHandled;
    return dragStep(*this, entry, where, kDragStep);
}

CMouseEventResult CVEK417LoopSelector::onMouseUp(CPoint& where, const CButtonState&) {
    return releaseStep(*this, entry, where);
}

CMouseEventResult CVEK417LoopSelector::onMouseEntered(CPoint&, const CButtonState&) {
    return tapestrine::controls::hoverEntered(*this);
}

CMouseEventResult CVEK417LoopSelector::onMouseExited(CPoint&, const CButtonState&) {
    return exitedAndDirty(*this);
}

bool CVEK417LoopSelector::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    return wheelStep(*this, entry, distance);
}

CVEK417LoopSelectorWithList::CVEK417LoopSelectorWithList(const CRect& size, const CRect& listRect,
                                                         CControlListener* listener, int32_t tag, CBitmap* strip,
                                                         CBitmap* hoverBitmap, CBitmap* selectedBitmap,
                                                         int32_t entryCount)
    : CControl(size, listener, tag, strip),
      listRect(listRect),
      closedRect(size),
      hoverBitmap(hoverBitmap),
      selectedBitmap(selectedBitmap),
      cellWidth(size.getWidth()) {
    entry.maxIndex = entryCount - 1;
    if (hoverBitmap) hoverBitmap->remember();
    if (selectedBitmap) selectedBitmap->remember();
}

CVEK417LoopSelectorWithList::CVEK417LoopSelectorWithList(const CVEK417LoopSelectorWithList& other)
    : CControl(other),
      entry(other.entry),
      listRect(other.listRect),
      closedRect(other.closedRect),
      listOpen(other.listOpen),
      hoverBitmap(other.hoverBitmap),
      selectedBitmap(other.selectedBitmap),
      hoverIndex(other.hoverIndex),
      cellWidth(other.cellWidth),
      openRect(other.openRect) {
    if (hoverBitmap) hoverBitmap->remember();
    if (selectedBitmap) selectedBitmap->remember();
}

CVEK417LoopSelectorWithList::~CVEK417LoopSelectorWithList() {
    if (hoverBitmap) hoverBitmap->forget();
    if (selectedBitmap) selectedBitmap->forget();
}

void CVEK417LoopSelectorWithList::setValue(float newValue) {
    entry.index = truncatedEntry(static_cast<double>(newValue) * entry.maxIndex + 0.5);
    CControl::setValue(newValue);
    setDirty(true);
}

void CVEK417LoopSelectorWithList::draw(CDrawContext* context) {
    if (!listOpen) {
        if (background) background->draw(context, size, CPoint(cellWidth * entry.index, 0), 1.0f);
    } else {
        if (background) background->draw(context, openRect, CPoint(0, 0), 1.0f);
        if (selectedBitmap) selectedBitmap->draw(context, closedRect, CPoint(0, 0), 1.0f);
        CRect hovered = closedRect;
        hovered.offset((hoverIndex - entry.index) * cellWidth, 0);
        if (hoverBitmap) hoverBitmap->draw(context, hovered, CPoint(0, 0), 1.0f);
    }
    setDirty(false);
}

void CVEK417LoopSelectorWithList::openList() {
    // Taken out and added again, so that the list is drawn above every other view.
    if (CFrame* frame = getFrame()) {
        frame->removeView(this, false);
        frame->addView(this);
    }
    openRect = listRect;
    openRect.offset(-entry.index * cellWidth, 0);
    hoverIndex = entry.index;
    listOpen = true;
    setViewSize(openRect);
    invalid();
}

void CVEK417LoopSelectorWithList::looseFocus() {
    if (!listOpen) return;
    listOpen = false;
    setViewSize(closedRect);
    invalid();
    if (CFrame* frame = getFrame()) frame->invalidRect(openRect);
}

CMouseEventResult CVEK417LoopSelectorWithList::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!anyButton(buttons)) return kMouseEventNotHandled;
    beginEdit();
    if (listOpen) {
        entry.index = hoverIndex;
        looseFocus();
        if (entry.index > entry.maxIndex) entry.index = entry.maxIndex;
        showEntry(*this, entry);
        if (listener) listener->valueChanged(this);
        invalid();
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (static_cast<int32_t>(buttons) == (kLButton | kControl) || (buttons & kDoubleClick)) {
        entry.press(where);
        return kMouseEventHandled;
    }
    openList();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CVEK417LoopSelectorWithList::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (listOpen) {
        if (openRect.pointInside(where)) {
            const CCoord width = closedRect.getWidth();
            for (int32_t i = 0; i < kHighlightableCells; ++i) {
                const CCoord from = std::trunc(openRect.left + i * width);
                const CCoord to = std::trunc(openRect.left + (i + 1) * width);
                if (from <= where.x && where.x <= to) {
                    hoverIndex = i;
                    break;
                }
            }
        }
        invalid();
        return kMouseEventHandled;
    }
    if (!(buttons & kLButton)) return kMouseEventHandled;
    if (!listener) return kMouseEventNotHandled;
    return dragStep(*this, entry, where, kListDragStep);
}

CMouseEventResult CVEK417LoopSelectorWithList::onMouseUp(CPoint& where, const CButtonState&) {
    return releaseStep(*this, entry, where);
}

CMouseEventResult CVEK417LoopSelectorWithList::onMouseEntered(CPoint&, const CButtonState&) {
    return tapestrine::controls::hoverEntered(*this);
}

CMouseEventResult CVEK417LoopSelectorWithList::onMouseExited(CPoint&, const CButtonState&) {
    return exitedAndDirty(*this);
}

bool CVEK417LoopSelectorWithList::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    if (listOpen) {
        looseFocus();
        return true;
    }
    return wheelStep(*this, entry, distance);
}
