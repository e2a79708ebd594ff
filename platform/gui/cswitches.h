// The toolkit's switches.
//
// CVerticalSwitch / CHorizontalSwitch: a left press begins an edit; exactly left + control resets
// to the default value (telling the listener when it changes) and ends the edit at once; otherwise
// the switch is cut into equal slices, one per position, and the slice under the mouse (y for the
// vertical, x for the horizontal switch) sets value = position / (positions - 1), every change
// going through valueChanged; the release ends the edit. They draw the picture the value selects.
//
// CRockerSwitch: values -1, 0 (middle) and +1. A press on the left (or upper) half gives -1, on
// the other half +1, inside an edit that its release closes after returning to the middle. The
// wheel pushes it for a moment: the edit stays open until its timer ticks, which returns the value
// to the middle, reports it and ends the edit. Destroying the rocker drops a pending tick.
//
// Callers: the frame and editors on the GUI thread. Only the rocker's timer allocates.
#pragma once

#include "platform/gui/cmovie_bitmap.h"

class CVSTGUITimer;

class CSwitchBase : public CControl, public IMultiBitmapControl {
public:
    CSwitchBase(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
                int32_t positions, CBitmap* background, const CPoint& offset);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    int32_t getPositions() const { return positions; }

protected:
    // Where along the switch the mouse is, from 0 (start) to 1 (end).
    virtual double along(const CPoint& where) const = 0;

    CPoint offset;
    int32_t positions;
};

class CVerticalSwitch : public CSwitchBase {
public:
    using CSwitchBase::CSwitchBase;
    CLASS_METHODS(CVerticalSwitch, CControl)

protected:
    double along(const CPoint& where) const override;
};

class CHorizontalSwitch : public CSwitchBase {
public:
    using CSwitchBase::CSwitchBase;
    CLASS_METHODS(CHorizontalSwitch, CControl)

protected:
    double along(const CPoint& where) const override;
};

enum CRockerStyle : int32_t { kHorizontal = 1 << 0, kVertical = 1 << 1 };

class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                  CBitmap* background, const CPoint& offset = CPoint(0, 0), const int32_t style = kHorizontal);
    CRockerSwitch(const CRockerSwitch& other);
    ~CRockerSwitch() override;

    // Pictures top to bottom: -1, middle, +1.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    // The return timer's tick: back to the middle, reported, edit ended, timer released.
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;

    int32_t getStyle() const { return style; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

    CLASS_METHODS(CRockerSwitch, CControl)

protected:
    // -1 or +1 for a point on the first or second half, 0 outside the control.
    float sideOf(const CPoint& where) const;

    CPoint offset;
    CCoord heightOfOneImage;
    int32_t style;
    // Pending return to the middle; null while none is pending.
    CVSTGUITimer* timer = nullptr;
};
