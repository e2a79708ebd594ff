// AEffGUIEditor: rectangle, knob mode, idle, events and edit gestures of the editor binding.
// GUI thread; allocates nothing.
#include "platform/gui/aeffguieditor.h"

#include "platform/gui/cframe.h"
#include "platform/os/clock.h"

// Both statics are shared by every editor in the process: the knob mode starts circular and the
// idle rate at 100 ms.
VstInt32 AEffGUIEditor::knobMode = kCircularMode;
uint32_t AEffGUIEditor::idleRate = 100;

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) frame->close();
    frame = nullptr;
}

bool AEffGUIEditor::getRect(ERect** outRect) {
    if (!outRect) return false;
    *outRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    return false;
}

void AEffGUIEditor::close() {
    CFrame* closing = frame;
    // frame is cleared before the close, so isOpen answers false and idle does nothing while the
    // frame is closing.
    frame = nullptr;
    if (closing) closing->close();
    systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
    // inIdle stops re-entry when a control reaches doIdleStuff from inside this idle.
    if (inIdle || !frame) return;
    inIdle = true;
    frame->idle();
    inIdle = false;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
    return frame && frame->platformOnKeyDown(keyCode);
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
    return frame && frame->platformOnKeyUp(keyCode);
}

bool AEffGUIEditor::onWheel(float distance) {
    if (!frame) return false;
    CPoint where;
    // Without a known mouse position the wheel is not handled and false is returned.
    if (!frame->getCurrentMouseLocation(where)) return false;
    return frame->platformOnMouseWheel(where, kMouseWheelAxisY, distance, frame->getCurrentMouseButtons());
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode = mode;
    return true;
}

void AEffGUIEditor::draw(ERect*) {
    if (frame) frame->invalid();
}

void AEffGUIEditor::beginEdit(int32_t index) {
    if (effect) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    if (effect) effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff() {
    const uint32_t now = getTicks();
    // The first call always runs. After that, a call runs only once more than idleRate - 1 ms has
    // passed since the last run, so with 100 a call 100 ms later runs and one 99 ms later returns;
    // lastIdleStuff changes only when idle runs.
    if (idleRate > 0 && idleStuffRan && !tapestrine::os::ticksElapsedMoreThan(now, lastIdleStuff, idleRate - 1)) return;
    lastIdleStuff = now;
    idleStuffRan = true;
    idle();
}

uint32_t AEffGUIEditor::getTicks() {
    return tapestrine::os::tickCountMs();
}
