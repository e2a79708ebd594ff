// CControl: value range, edit gestures, listener calls and the dirty rule.
#include "platform/gui/ccontrol.h"

#include <algorithm>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag) {
    // Never drawn yet: oldValue (1) differs from value (0), so a new control counts as dirty.
    if (background) {
        // The control takes its own reference on the shared bitmap; the caller keeps the reference
        // it already had.
        background->remember();
        this->background = background;
    }
    setWantsFocus(true);
}

void CControl::setValue(float val) {
    if (val < vmin) val = vmin;
    if (val > vmax) val = vmax;
    value = val;
}

void CControl::bounceValue() {
    if (value > vmax) value = vmax;
    if (value < vmin) value = vmin;
}

void CControl::setTag(int32_t val) {
    // Listeners see the control with its old tag first and with its new tag after.
    if (listener) listener->controlTagWillChange(this);
    tag = val;
    if (listener) listener->controlTagDidChange(this);
}

void CControl::addSubListener(CControlListener* l) {
    // Null and duplicate sub-listeners are ignored, so each is told at most once per valueChanged.
    if (l && std::find(subListeners.begin(), subListeners.end(), l) == subListeners.end()) subListeners.push_back(l);
}

void CControl::removeSubListener(CControlListener* l) {
    subListeners.erase(std::remove(subListeners.begin(), subListeners.end(), l), subListeners.end());
}

void CControl::beginEdit() {
    if (listener) listener->controlBeginEdit(this);
    if (CFrame* f = getFrame()) f->beginEdit(tag);
}

void CControl::endEdit() {
    // Runs in the reverse order of beginEdit, frame first and then listener, so the two brackets
    // nest.
    if (CFrame* f = getFrame()) f->endEdit(tag);
    if (listener) listener->controlEndEdit(this);
}

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
    // A listener may remove itself while being told; walk a copy.
    if (subListeners.empty()) return;
    const std::vector<CControlListener*> told = subListeners;
    for (CControlListener* l : told) l->valueChanged(this);
}

bool CControl::checkDefaultValue(CButtonState button) {
    // The whole button state must equal left plus control; a right click or an extra modifier such
    // as shift fails the test.
    if (static_cast<int32_t>(button) != (kLButton | kControl)) return false;
    beginEdit();
    value = getDefaultValue();
    // Only the main listener is told, and only when the default differs from the value last drawn.
    if (isDirty() && listener) listener->valueChanged(this);
    endEdit();
    return true;
}

bool CControl::isDirty() const {
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    if (state)
        oldValue = value != -1.0f ? -1.0f : 0.0f;  // any value that differs from the current one
    else
        oldValue = value;
}

void CControl::doIdleStuff() {
    if (CFrame* f = getFrame()) f->doIdleStuff();
}

bool CControl::isTypeOf(IdStringPtr type) const {
    return (type && std::strcmp(type, "CControl") == 0) || CView::isTypeOf(type);
}
