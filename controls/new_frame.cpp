// MyFrame and NewFrame.
#include "controls/new_frame.h"

MyFrame::MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor)
    : CFrame(size, parentWindow, editor) {}

MyFrame::~MyFrame() = default;

bool MyFrame::isOnOpenTextBox(const CPoint& where) const {
    const CView* field = getFocusView();
    return getActiveTextBox() && field && field->getViewSize().pointInside(where);
}

CMouseEventResult MyFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons) {
    // The text box's commit reaches the editor's listener, which may do anything; the frame
    // stays alive until the click has been dispatched.
    remember();
    // A click on an open box is the box's own (a native box window takes it before the frame
    // sees it); any other click takes the focus away from the box first.
    if (!isOnOpenTextBox(where)) focusPlatformWindow();
    const CMouseEventResult result = CFrame::platformOnMouseDown(where, buttons);
    forget();
    return result;
}

NewFrame::NewFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor)
    : MyFrame(size, parentWindow, editor) {}

NewFrame::~NewFrame() = default;

void NewFrame::beginEdit(int32_t tag) {
    CFrame::beginEdit(tag);
    record(true, tag);
}

void NewFrame::endEdit(int32_t tag) {
    CFrame::endEdit(tag);
    record(false, tag);
}

void NewFrame::record(bool nowEditing, int32_t tag) {
    editing.store(nowEditing, std::memory_order_relaxed);
    editTag.store(tag, std::memory_order_relaxed);
    lastTouchedTag = tag;
}

int32_t NewFrame::getEditState(bool& isEditing) const {
    isEditing = editing.load(std::memory_order_relaxed);
    return editTag.load(std::memory_order_relaxed);
}

int32_t NewFrame::getLastTouchedTag() const {
    return lastTouchedTag;
}

void NewFrame::setLastTouchedTag(int32_t tag) {
    lastTouchedTag = tag;
}
