// CDelayTimeVolume: one tap of the editor's graph view. It shows the tap as a stem three pixels
// wide, placed across the graph by the tap's delay time and as long as the tap's value of the edit
// row's parameter, with a numbered box at its foot (dark while the tap is on, light while off) and a
// hollow middle while the tap sends into the feedback path. The editor builds one per tap on the
// same rectangle; the instance that carries the graph background strip also draws the strip's row
// and the time grid under the others.
//
// The control takes no input and never touches its value or its listener: the editor pushes
// everything in through the setters, and the frame redraws it when a setter marked it dirty.
// The setters work out the pixel positions, so draw only reads integers.
//
// Callers: the editor and the frame on the GUI thread (values that arrive on another thread reach
// the editor's GUI thread before they come here). Construction and newCopy allocate; the setters
// and draw do not.
#pragma once

#include <cstdint>

#include "platform/gui/ccontrol.h"

class CDelayTimeVolume : public CControl {
public:
    // rowCount: rows of the background strip (1 without one); tapNumber: the digit in the box, 1-8.
    CDelayTimeVolume(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, int32_t rowCount,
                     int8_t tapNumber);
    // Copies every field as it is, the pixel positions included, whatever the copy's rectangle.
    CDelayTimeVolume(const CDelayTimeVolume& other) = default;
    ~CDelayTimeVolume() override = default;

    void draw(CDrawContext* context) override;

    // Each setter marks the bar dirty when, and only when, what the bar draws changes.

    // Shows row mode (1..rowCount) of the background strip; ignored without a strip or out of range.
    void setGraphMode(int32_t mode);
    // Exactly 0 is no send; anything else draws the stem hollow.
    void setFeedbackSend(float send);
    // The base line at the bottom of the value scale (true) or in its middle.
    void setBipolar(bool atBottom);
    // Exactly 0 is off (light box); anything else on (dark box).
    void setTapOn(float on);
    // The time grid's zoom step, held within 1..19.
    void setZoom(int8_t step);
    // Position across the graph, 0..1 (held there, so a later tap stands at the right edge).
    void setDelayTime(float time);
    // Height up the value scale, 0..1.
    void setVolume(float level);

    CLASS_METHODS(CDelayTimeVolume, CControl)

private:
    void drawTimeGrid(CDrawContext* context);
    void drawTapBox(CDrawContext* context);
    void drawTapDigit(CDrawContext* context);
    void drawStem(CDrawContext* context);
    // Fill, frame and font colour together.
    static void setColours(CDrawContext* context, const CColor& colour);

    int32_t valueRange;  // height of the value scale in pixels
    float tapOn = 0.0f;
    float feedbackSend = 0.0f;
    float delayTime = 0.0f;
    float volume = 0.0f;
    int8_t tapNumber;
    int32_t markerX;  // the stem's left column
    int32_t valueY;   // the stem's value end
    int32_t originX;  // x of time 0
    int32_t originY;  // y of value 0, three pixels above the bottom edge
    int32_t baseY;    // the base line the stem grows from
    int32_t timeRange;
    int32_t baseMargin = 2;   // from the bottom line to the scale's zero
    CPoint backgroundOffset;  // y picks the strip row
    int32_t rowCount;
    int32_t rowHeight;
    bool baseAtBottom = true;
    CColor darkColor{62, 89, 78, 255};      // the strip's lines
    CColor lightColor{142, 205, 177, 255};  // the strip's face
    int8_t zoom = 1;
};
