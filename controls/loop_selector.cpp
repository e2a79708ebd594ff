// The loop selectors: drag, click and wheel stepping, and the pop-up list of the list selector.
#include "controls/loop_selector.h"

#include <cmath>

#include "controls/hover_handlers.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"

using tapestrine::controls::LoopSelectorBase;
using tapestrine::controls::truncatedEntry;

namespace {
// Pixels of drag per entry step for the strip selector; the list selector uses a shorter step.
constexpr float kDragStep = 24.0f;
constexpr float kListDragStep = 16.0f;
// Only this many cells of an open list can be highlighted.
constexpr int32_t kHighlightableCells = 10;

// The middle button counts too; modifier and double-click bits are ignored here.
bool anyButton(const CButtonState& buttons) {
    return (buttons & (kLButton | kMButton | kRButton)) != 0;
}

}  // namespace

// The maximum entry index comes from the subclass, which derives it from its entry count.
LoopSelectorBase::LoopSelectorBase(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                                   int32_t maxIndex)
    : CControl(size, listener, tag, strip) {
    entry.maxIndex = maxIndex;
}

// This ends the edit that a press opened with beginEdit, whether or not the click stepped the
// entry; the listener is told only when the click changed something.
CMouseEventResult LoopSelectorBase::onMouseUp(CPoint& where, const CButtonState&) {
    if (entry.click(where, size)) {
        showEntry();
        if (listener) listener->valueChanged(this);
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult LoopSelectorBase::onMouseEntered(CPoint&, const CButtonState&) {
    return tapestrine::controls::hoverEntered(*this);
}

CMouseEventResult LoopSelectorBase::onMouseExited(CPoint&, const CButtonState&) {
    tapestrine::controls::hoverExited(*this);
    // Marks the selector for a redraw after the shared hover handler has run.
    setDirty(true);
    return kMouseEventHandled;
}

// Without the left button the move is accepted and nothing changes. Without a listener it is
// refused before the entry moves, so a selector with no listener never steps by dragging. With
// both, the listener hears every move, whether or not the entry changed.
CMouseEventResult LoopSelectorBase::dragMove(const CPoint& where, const CButtonState& buttons, float step) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    if (!listener) return kMouseEventNotHandled;
    entry.drag(where, step);
    showEntry();
    listener->valueChanged(this);
    invalid();
    return kMouseEventHandled;
}

// The wheel opens and closes its own edit. The listener hears only when isDirty reports a change
// after the step. The result is always true, so a notch at either end is still taken.
bool LoopSelectorBase::wheelStep(float distance) {
    beginEdit();
    entry.wheel(distance);
    showEntry();
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    endEdit();
    return true;
}

// The maximum index is at least 1: an entryCount of 0, 1 or 2 all give 1, so the strip is read as
// at least two frames.
CVEK417LoopSelector::CVEK417LoopSelector(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip,
                                         int32_t entryCount)
    : LoopSelectorBase(size, listener, tag, strip, entryCount - 1 > 1 ? entryCount - 1 : 1) {}

void CVEK417LoopSelector::setValue(float newValue) {
    float v = newValue;
    if (v > 1.0f) v = 1.0f;
    if (!(v >= 0.0f)) v = 0.0f;
    entry.index = truncatedEntry(static_cast<double>(v * static_cast<float>(entry.maxIndex)));
    CControl::setValue(newValue);
    setDirty(true);
}

// Frames are stacked vertically, each one control high. With height 20 and N = 5, entry 3 is read
// from y 60 and the overlay from y 100.
void CVEK417LoopSelector::draw(CDrawContext* context) {
    if (background) {
        const CCoord height = getHeight();
        background->draw(context, size, CPoint(0, height * entry.index), 1.0f);
        // The frame after the last entry, an overlay where the strip has one.
        background->draw(context, size, CPoint(0, height * (entry.maxIndex + 1)), 1.0f);
    }
    setDirty(false);
}

// Only the left button starts an edit. The handled result keeps moves and the release coming, and
// the release closes the edit.
CMouseEventResult CVEK417LoopSelector::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    entry.press(where);
    return kMouseEventHandled;
}

CMouseEventResult CVEK417LoopSelector::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    return dragMove(where, buttons, kDragStep);
}

bool CVEK417LoopSelector::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    return wheelStep(distance);
}

// The maximum index is entryCount - 1 with no floor. closedRect keeps the one-cell size for when
// the list closes again.
CVEK417LoopSelectorWithList::CVEK417LoopSelectorWithList(const CRect& size, const CRect& listRect,
                                                         CControlListener* listener, int32_t tag, CBitmap* strip,
                                                         CBitmap* hoverBitmap, CBitmap* selectedBitmap,
                                                         int32_t entryCount)
    : LoopSelectorBase(size, listener, tag, strip, entryCount - 1),
      listRect(listRect),
      closedRect(size),
      hoverBitmap(hoverBitmap),
      selectedBitmap(selectedBitmap),
      cellWidth(size.getWidth()) {
    // Each overlay gets one reference here, and the destructor releases one per overlay.
    if (hoverBitmap) hoverBitmap->remember();
    if (selectedBitmap) selectedBitmap->remember();
}

// The copy takes its own references too, so each copy's destructor releases exactly one.
CVEK417LoopSelectorWithList::CVEK417LoopSelectorWithList(const CVEK417LoopSelectorWithList& other)
    : LoopSelectorBase(other),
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

// No clamp is applied. A value above 1 can give an entry past the last cell.
void CVEK417LoopSelectorWithList::setValue(float newValue) {
    entry.index = truncatedEntry(static_cast<double>(newValue) * entry.maxIndex + 0.5);
    CControl::setValue(newValue);
    setDirty(true);
}

// While the list is closed, cells sit side by side: entry 2 with cellWidth 30 is read from x 60.
// While it is open, the whole strip fills openRect. The selected mark stays on the closed
// rectangle, and the highlight is moved by whole cells from it: entry 2 with hover 4 draws 60
// pixels to the right.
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
        // The false argument removes the view without releasing it, so re-adding it is safe.
        frame->removeView(this, false);
        frame->addView(this);
    }
    openRect = listRect;
    // The list is shifted left by the current entry's cells, so that entry's cell lies over the
    // closed control. Entry 3 with cellWidth 40 shifts it 120 pixels.
    openRect.offset(-entry.index * cellWidth, 0);
    hoverIndex = entry.index;
    listOpen = true;
    // The control grows to the list's size, so moves and the picking click over any cell reach it.
    setViewSize(openRect);
    invalid();
}

void CVEK417LoopSelectorWithList::looseFocus() {
    if (!listOpen) return;
    listOpen = false;
    // After shrinking, the control's own invalid covers only the closed cell, so the frame
    // repaints the area the list covered.
    setViewSize(closedRect);
    invalid();
    if (CFrame* frame = getFrame()) frame->invalidRect(openRect);
}

// Every handled press opens an edit. The picking path and the opening path close it again within
// this call.
CMouseEventResult CVEK417LoopSelectorWithList::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!anyButton(buttons)) return kMouseEventNotHandled;
    beginEdit();
    if (listOpen) {
        entry.index = hoverIndex;
        looseFocus();
        // hoverIndex can reach 9 whatever N is, so the pick is clamped down to the last entry.
        if (entry.index > entry.maxIndex) entry.index = entry.maxIndex;
        showEntry();
        if (listener) listener->valueChanged(this);
        invalid();
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // The cast comparison demands exactly left + control with no other bits. A double click with
    // any button also qualifies. These presses keep the edit open for drag moves and the release.
    if (static_cast<int32_t>(buttons) == (kLButton | kControl) || (buttons & kDoubleClick)) {
        entry.press(where);
        return kMouseEventHandled;
    }
    openList();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// Cell edges are truncated to whole pixels and both ends are inclusive, so a shared edge goes to
// the lower cell. With left 10.7 and width 30, x = 40 picks cell 0. Points outside the list, or
// beyond the tenth cell, keep the previous highlight.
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
    return dragMove(where, buttons, kListDragStep);
}

// A notch over the open list closes it and keeps the current entry.
bool CVEK417LoopSelectorWithList::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    if (listOpen) {
        looseFocus();
        return true;
    }
    return wheelStep(distance);
}
