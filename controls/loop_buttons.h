// Loop buttons: a button that steps through a fixed number of states, one per click, and shows
// state i as picture i of a vertical strip (state 0 at the top).
//
// CLoopButton: N states (at least 2); its value is the state's position stateIndex / (N - 1).
// CLoopButtonFB: three states whose value is the state index itself (0, 1, 2: the feedback mode);
//   that value lies outside the toolkit's range 0..1, so both classes write their value directly,
//   never through the clamping setValue.
// A left click steps forward, exactly left+control (34) steps back, both wrapping, and reports the
// new value inside an edit; other buttons are not handled. setValueFromHost sets the value and
// the state that shows it without a report. Both use the shared hover handlers.
//
// Callers: the frame and the editor on the GUI thread. Nothing here allocates.
#pragma once

#include "controls/hover_handlers.h"
#include "platform/gui/ccontrol.h"

class CLoopButton : public tapestrine::controls::WithSharedHover<CControl> {
public:
    // stateCount below 2 counts as 2. Starts in state 0 with value 0.
    CLoopButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, int32_t stateCount,
                int32_t style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    // No behaviour of the loop buttons depends on the style.
    virtual int32_t getStyle() const { return style; }
    virtual void setStyle(int32_t newStyle) { style = newStyle; }
    // Value 0 or less (or NaN) gives state 0 and value 0, 1 or more the last state and value 1;
    // between them the nearest state, and the value stays as given.
    virtual void setValueFromHost(float value);

    int32_t getStateCount() const { return stateCount; }
    int32_t getStateIndex() const { return stateIndex; }

    CLASS_METHODS(CLoopButton, CControl)

protected:
    // Moves stateIndex one step for a left press; false (nothing moved) without the left button.
    bool stepState(const CButtonState& buttons);
    // Reports the value inside an edit, repaints and runs the idle work; the click's answer.
    CMouseEventResult reportClick();

    int32_t style;
    int32_t stateCount;
    int32_t stateIndex = 0;
};

class CLoopButtonFB : public CLoopButton {
public:
    CLoopButtonFB(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    // A raw feedback mode: 0 or less (or NaN) gives state 0 and value 0; up to 1 state 1, above 1
    // state 2, both keeping the value as given (no upper clamp).
    void setValueFromHost(float value) override;
};
