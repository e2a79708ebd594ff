// AEffGUIEditor: rectangle, knob mode and the open/close bookkeeping of the editor binding.
// GUI thread; allocates nothing.
#include "platform/gui/aeffguieditor.h"

VstInt32 AEffGUIEditor::knobMode = kCircularMode;

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

bool AEffGUIEditor::getRect(ERect** outRect) {
    if (!outRect) return false;
    *outRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    // No frame can be built without the toolkit, so the host is told that no window opened.
    return false;
}

void AEffGUIEditor::close() {
    frame = nullptr;
    systemWindow = nullptr;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode = mode;
    return true;
}
