// The loop selectors: controls that choose one of N entries and report it as the value
// entry / (N - 1).
//
// CVEK417LoopSelector shows the current entry as one frame of a vertical strip. A drag steps one
// entry per 24 pixels (right or up raises it), a click steps down on the left half and up on the
// right half, wrapping at the ends, and the wheel steps without wrapping.
//
// CVEK417LoopSelectorWithList shows the current entry as one cell of a horizontal strip. A plain
// click opens the whole strip as a list around the control (the current entry's cell over the
// closed control, marked; the cell under the mouse highlighted), and the next click picks the
// highlighted cell. Dragging with left + control, double-clicks and the wheel step as above, with
// 16 pixels per drag step. The wheel over an open list closes it and picks nothing; so does
// looseFocus, which the editor calls when the mouse has left the list.
//
// Every user change reaches the listener inside an edit gesture; entering and leaving write the
// hover tag. Callers: the frame and the
// editor, GUI thread. Nothing here allocates.
#pragma once

#include "controls/entry_stepper.h"
#include "platform/gui/ccontrol.h"

namespace tapestrine::controls {

// What both selectors share: the current entry and its stepping, the release that steps by a
// click, the drag and wheel steps, and the hover handlers (leaving also marks the selector dirty).
class LoopSelectorBase : public CControl {
public:
    LoopSelectorBase(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip, int32_t maxIndex);

    // A press that did not move steps by the half of the control released over; the edit ends.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
    // Writes -1 into the hover tag and marks the selector dirty.
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

protected:
    // A move of a press: with the left button and a listener, one drag step, told at every move.
    CMouseEventResult dragMove(const CPoint& where, const CButtonState& buttons, float step);
    // One wheel step inside an edit, told when the selector shows something new.
    bool wheelStep(float distance);
    // Stores the entry's value (without the selectors' own setValue, which would recompute the
    // entry from it).
    void showEntry() { CControl::setValue(entry.value()); }

    EntryStepper entry;
};

}  // namespace tapestrine::controls

class CVEK417LoopSelector : public tapestrine::controls::LoopSelectorBase {
public:
    // The strip holds one frame per entry, each as tall as the control. N below 2 counts as 2.
    CVEK417LoopSelector(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* strip, int32_t entryCount);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    // The entry is the value clamped to 0..1 times (N - 1), truncated.
    void setValue(float value) override;

    CLASS_METHODS(CVEK417LoopSelector, CControl)
};

class CVEK417LoopSelectorWithList : public tapestrine::controls::LoopSelectorBase {
public:
    // size is one cell of the strip; listRect is where the whole strip shows while the list is
    // open at entry 0. The strip holds N cells side by side; the overlays are drawn from their top
    // left corner into one cell. The control holds a reference on each overlay.
    CVEK417LoopSelectorWithList(const CRect& size, const CRect& listRect, CControlListener* listener, int32_t tag,
                                CBitmap* strip, CBitmap* hoverBitmap, CBitmap* selectedBitmap, int32_t entryCount);
    CVEK417LoopSelectorWithList(const CVEK417LoopSelectorWithList& other);
    ~CVEK417LoopSelectorWithList() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    // Closes the list, if open, without picking.
    void looseFocus() override;
    // The entry is value x (N - 1) rounded; the value is not clamped.
    void setValue(float value) override;

    CLASS_METHODS(CVEK417LoopSelectorWithList, CControl)

private:
    void openList();

    CRect listRect;
    CRect closedRect;
    bool listOpen = false;
    CBitmap* hoverBitmap;
    CBitmap* selectedBitmap;
    int32_t hoverIndex = 0;
    CCoord cellWidth;
    CRect openRect;
};
