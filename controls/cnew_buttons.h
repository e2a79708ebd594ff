// The effect editor's bitmap buttons on the toolkit's buttons, with the shared hover handlers
// (hover_handlers.h) and, for the toggles, setValueFromHost (host_value.h).
//
// CNewOnOffButton: the toolkit's toggle (a left click flips int(value) != 0 to 0, else to 1;
//   style 1 tells the listener inside an edit before the idle work, style 0 after it, any other
//   style not at all; answers 3).
// COnOffButtonRight: the same toggle worked by the left or the right button with any modifier;
//   listenerOrder 1 tells before the idle work, 0 after it; it repaints after telling.
// CNewKickButton: the toolkit's momentary button (an edit from press to release; the release
//   reports 1 when the mouse was inside, then 0).
// CQuickKickButton: reports 1 at the press and 0 at the release, wherever the release happens,
//   both inside one edit; while held it shows pressed inside and its state at the press outside.
// CInvisableKickButton: draws nothing; a left click reports the unchanged value inside an edit.
//
// Callers: the frame and the editor on the GUI thread. Nothing here allocates.
#pragma once

#include "controls/host_value.h"
#include "controls/hover_handlers.h"
#include "platform/gui/cbuttons.h"

class CNewOnOffButton
    : public tapestrine::controls::WithHostValue<tapestrine::controls::WithSharedHover<COnOffButton>> {
public:
    CNewOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                    int32_t style = kPreListenerUpdate)
        : WithHostValue(size, listener, tag, background, style) {}
};

class COnOffButtonRight : public CNewOnOffButton {
public:
    COnOffButtonRight(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                      int32_t listenerOrder);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

protected:
    int32_t listenerOrder;
};

class CNewKickButton : public tapestrine::controls::WithSharedHover<CKickButton> {
public:
    CNewKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                   CBitmap* background, const CPoint& offset)
        : WithSharedHover(size, listener, tag, heightOfOneImage, background, offset) {}
};

class CQuickKickButton : public CNewKickButton {
public:
    using CNewKickButton::CNewKickButton;

    // entryState (the toolkit kick button's) holds the value at the last press.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
};

class CInvisableKickButton : public CControl {
public:
    CInvisableKickButton(const CRect& size, CControlListener* listener, int32_t tag);

    void draw(CDrawContext* context) override;
    // Without a listener the click still opens and closes its edit and tells nobody.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    CLASS_METHODS(CInvisableKickButton, CControl)
};
