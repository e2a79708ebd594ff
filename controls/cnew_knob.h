// CNewKnob: the base of the bar knobs, which take their value from where the mouse is over the
// bar (as on a fader), not from how far it travelled.
//
// It holds what the four bars share: the strip (frames stacked vertically; the frame shown is
// floor((frames - 1) x value), the last one only at 1.0, frame 0 for a negative value), the drag
// start, and the common part of every move: a move without the left button or to the position
// last handled is dropped; without shift the fine anchor follows the value, and with shift the
// value moves from that anchor a zoom factor slower than the mouse. The shared hover handlers and
// setValueFromHost come with it. A bar says where along it a point lies (positionValue).
//
// Callers: the frame and the editor, GUI thread. setValueFromHost may also come from the thread
// that changes an effect parameter (one aligned float). Nothing here allocates.
#pragma once

#include "controls/host_value.h"
#include "controls/hover_handlers.h"
#include "platform/gui/cknob.h"

class CNewKnob : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<CKnob>> {
public:
    CNewKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t frameCount, int32_t frameHeight,
             CBitmap* strip, const CPoint& offset);

    void draw(CDrawContext* context) override;
    // Left button only. Exactly left + control (checkDefaultValue) resets the default and closes
    // the press's edit at once; otherwise a drag starts and the press point counts as its first move.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    // Where along the bar where lies: 0 at one end, 1 at the other, not clamped.
    virtual float positionValue(const CPoint& where) const = 0;
    // Takes the origin of positionValue (and a painting bar's first active knob) for a new drag.
    virtual void beginStroke() = 0;
    // Where the strip is drawn.
    virtual CRect stripRect() const { return size; }

    // The drag start of a press: anchors and origin, then the press point handled as a move.
    CMouseEventResult startDrag(CPoint& where, const CButtonState& buttons);
    // The common part of a move. False when the move is dropped (the caller answers handled): no
    // drag of this bar's own is under way, the left button is up, or the point is the last one;
    // otherwise value is the position value, slowed by the zoom factor while shift is held.
    bool followMove(const CPoint& where, const CButtonState& buttons, float& value);

    CPoint lastPoint;
    bool stroking = false;  // from a drag's press to its release: only then do moves count
    int32_t anchorButtons = 0;
    float fineAnchor = 0;
    int32_t frameCount;
    int32_t frameHeight;
};
