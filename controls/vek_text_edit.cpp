// The preset-name field.
#include "controls/vek_text_edit.h"

#include <cmath>

#include "platform/gui/cframe.h"

#ifdef _WIN32
#include "controls/win32/native_text_box.h"
#endif

namespace {
// Wheel movements at most this far count as no step (they only round the value to a step).
constexpr float kWheelDeadZone = 0.1f;
}  // namespace

// The field keeps useArialFace for the native box, which reads it back through getUseArialFace
// when it picks its font.
CVEKTextEdit::CVEKTextEdit(const CRect& size, CControlListener* listener, int32_t tag, UTF8StringPtr text,
                           CBitmap* background, int32_t style, bool useArialFace)
    : CTextEdit(size, listener, tag, text, background, style), useArialFace(useArialFace) {}

CVEKTextEdit::~CVEKTextEdit() = default;

void CVEKTextEdit::draw(CDrawContext* context) {
    if (background) drawBack(context);
    // While a box is open the field draws only its background piece, so the native box can render
    // the field into its own background brush without the old text under the typed one.
    if (!editBoxOpen) drawText(context, text.c_str());
    setDirty(false);
}

void CVEKTextEdit::takeFocus() {
    CFrame* frame = getFrame();
    // A box that is already open, or a field not yet in a frame, opens nothing.
    if (platformControl || !frame) return;
    bWasReturnPressed = false;
    // Set before the box is made, because the Windows box draws the field into its background
    // brush while it is built, and that picture must have no text.
    editBoxOpen = true;
    IPlatformTextEdit* box = nullptr;
#ifdef _WIN32
    if (void* window = frame->getSystemWindow()) box = createVEKSystemBoxWin32(window, this);
#endif
    // Falls back to the toolkit's box when the native one cannot be made, and always elsewhere
    // than Windows.
    if (!box) box = frame->createPlatformTextEdit(this);
    platformControl = box;
}

void CVEKTextEdit::looseFocus() {
    // Cleared before the base class commits, so that later redraws show the text again.
    editBoxOpen = false;
    CTextEdit::looseFocus();
}

bool CVEKTextEdit::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    // wheelSteps is never below 2, so this never divides by zero; with 5 steps it is 0.25.
    const double step = 1.0 / (wheelSteps - 1);
    if (distance > kWheelDeadZone) value = static_cast<float>(value + step);
    if (distance < -kWheelDeadZone) value = static_cast<float>(value - step);
    // Rounded to the nearest step; trunc (not a cast to int) keeps any value and step count defined.
    const auto steps = static_cast<float>(wheelSteps - 1);
    // With 5 steps, 0.3 moved up by 0.25 is 0.55, and trunc(4 * 0.55 + 0.5) / 4 gives 0.5.
    value = std::trunc(steps * value + 0.5f) / steps;
    bounceValue();
    beginEdit();
    valueChanged();
    endEdit();
    return true;
}

void CVEKTextEdit::setEditTextColor(const CColor& color) {
    editTextColor = color;
    editTextColorSet = true;
}

void CVEKTextEdit::setEditPoint(const CPoint& point) {
    editPoint = point;
}

void CVEKTextEdit::setWheelSteps(int32_t n) {
    // Holding n at 2 or more keeps the step 1 / (n - 1) finite in onWheel.
    wheelSteps = n < 2 ? 2 : n;
}

CColor CVEKTextEdit::platformGetFontColor() const {
    return editTextColorSet ? editTextColor : fontColor;
}
