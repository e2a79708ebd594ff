// The bar knobs: bitmap strips whose value is where the mouse presses or drags over the bar.
//
// CBarAnimKnob: a vertical bar (the top is 1). One stroke paints a group of neighbouring bars:
//   whichever bar of the group is under the mouse takes the value of the mouse height.
// CBarAnimKnobValue: a CBarAnimKnob whose left + control click steps through a list of up to
//   five values (it never resets to its default on a click).
// CBarHorizintalKnob: a single horizontal bar (the right end is 1), without a group.
// CFocusHorizintalKnob: a horizontal bar with a border inset that paints across its group like
//   CBarAnimKnob (stacked bars: one vertical stroke sets several), reset by left + control with or
//   without alt.
//
// Exactly left + control resets the default (checkDefaultValue); the wheel and the arrow keys
// step by the wheel increment (0.05; 0.01 on CFocusHorizintalKnob), a tenth of it with shift.
// Every user change reaches the listener inside an edit gesture.
//
// Callers: the frame and the editor, GUI thread. Nothing here allocates.
#pragma once

#include "controls/cnew_knob.h"
#include "controls/group_painter.h"
#include "controls/value_list.h"

namespace tapestrine::controls {

// A bar that paints across its group: the stroke's moves and release, and the wheel, which
// repaints the bar when it changed it.
class PaintingBar : public CNewKnob {
public:
    PaintingBar(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
                CBitmap* strip, const CPoint& offset, const CRect& groupRect);

    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CNewKnob::onWheel;

protected:
    // The stroke starts on this bar; subclasses take their origin after calling this.
    void beginStroke() override { painter.start(*this); }

private:
    GroupPainter painter;
};

}  // namespace tapestrine::controls

class CBarAnimKnob : public tapestrine::controls::PaintingBar {
public:
    CBarAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
                 CBitmap* strip, const CPoint& offset, const CRect& groupRect);

protected:
    float positionValue(const CPoint& where) const override;
    void beginStroke() override;

private:
    int32_t dragOriginY = 0;
    int32_t barHeight;
};

class CBarAnimKnobValue : public CBarAnimKnob {
public:
    using CBarAnimKnob::CBarAnimKnob;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // Entry index (0-4) becomes value and the last entry in use; other indices change nothing.
    virtual void setListValue(float value, int32_t index) { list.set(value, index); }
    // The next entry, back to the first after the last in use.
    virtual float nextListValue() { return list.next(); }

private:
    tapestrine::controls::ValueList list;
};

class CBarHorizintalKnob : public CNewKnob {
public:
    CBarHorizintalKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                       int32_t frameHeight, CBitmap* strip, const CPoint& offset);

    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

protected:
    float positionValue(const CPoint& where) const override;
    void beginStroke() override;

private:
    int32_t dragOriginX = 0;
    int32_t barWidth;
};

class CFocusHorizintalKnob : public tapestrine::controls::PaintingBar {
public:
    CFocusHorizintalKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount,
                         int32_t frameHeight, CBitmap* strip, const CPoint& offset, int32_t borderInset,
                         const CRect& groupRect);

    // Also runs the editor's idle work, whether or not the wheel changed the bar.
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using PaintingBar::onWheel;
    // Left + control, with or without alt.
    bool checkDefaultValue(CButtonState button) override;

protected:
    float positionValue(const CPoint& where) const override;
    void beginStroke() override;
    CRect stripRect() const override { return barRect; }

private:
    CRect barRect;
    int32_t dragOriginX = 0;
    int32_t innerWidth;
    int32_t borderInset;
};
