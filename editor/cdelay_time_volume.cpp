// CDelayTimeVolume: construction and the setters that turn the tap's values into pixel positions.
// A setter marks the bar dirty only when what it draws changes, so an idle that sets the same values
// again draws nothing.
#include "editor/cdelay_time_volume.h"

namespace {

// Holds v within 0..1, testing the upper bound first; NaN counts as 0 (a NaN position would make
// the pixel conversion undefined).
float unitClamp(float v) {
    if (v >= 1.0f) return 1.0f;
    if (!(v > 0.0f)) return 0.0f;
    return v;
}

}  // namespace

CDelayTimeVolume::CDelayTimeVolume(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                                   int32_t rowCount, int8_t tapNumber)
    : CControl(size, listener, tag, background), tapNumber(tapNumber), rowCount(rowCount) {
    value = 0.0f;
    originX = static_cast<int32_t>(size.left);
    originY = static_cast<int32_t>(size.bottom - 1 - 2);
    valueRange = static_cast<int32_t>(originY - size.top);
    timeRange = static_cast<int32_t>(size.right - size.left) - 13;
    rowHeight = static_cast<int32_t>(size.bottom - size.top);
    markerX = originX;
    valueY = originY;
    baseY = originY;
}

void CDelayTimeVolume::setGraphMode(int32_t mode) {
    if (mode < 1 || mode > rowCount || !background) return;
    const auto offset = static_cast<CCoord>(rowHeight * (mode - 1));
    if (offset == backgroundOffset.y) return;
    backgroundOffset.y = offset;
    setDirty(true);
}

void CDelayTimeVolume::setFeedbackSend(float send) {
    if ((send != 0.0f) != (feedbackSend != 0.0f)) setDirty(true);
    feedbackSend = send;
}

void CDelayTimeVolume::setBipolar(bool atBottom) {
    baseAtBottom = atBottom;
    const int32_t y = atBottom ? static_cast<int32_t>(size.bottom - 1 - baseMargin)
                               : static_cast<int32_t>(size.bottom - 1 - (valueRange / 2) - baseMargin);
    if (y == baseY) return;
    baseY = y;
    setDirty(true);
}

void CDelayTimeVolume::setTapOn(float on) {
    if ((on != 0.0f) != (tapOn != 0.0f)) setDirty(true);
    tapOn = on;
}

void CDelayTimeVolume::setZoom(int8_t step) {
    if (step >= 19) step = 19;
    if (step <= 1) step = 1;
    if (step == zoom) return;
    zoom = step;
    setDirty(true);
}

void CDelayTimeVolume::setDelayTime(float time) {
    delayTime = unitClamp(time);
    // Single precision, rounded half up: the stem's column.
    const int32_t x = static_cast<int32_t>(static_cast<float>(timeRange) * delayTime + 0.5f) + originX;
    if (x == markerX) return;
    markerX = x;
    setDirty(true);
}

void CDelayTimeVolume::setVolume(float level) {
    volume = unitClamp(level);
    // Single precision, truncated: 0.99 of 70 pixels is 69.
    const int32_t y = originY - static_cast<int32_t>(static_cast<float>(valueRange) * volume);
    if (y == valueY) return;
    valueY = y;
    setDirty(true);
}
