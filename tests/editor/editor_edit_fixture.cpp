// Fixture of the editor's edit and refresh tests (see editor_edit_fixture.h).
#include "tests/editor/editor_edit_fixture.h"

#include "editor/gui_thread.h"
#include "platform/gui/cframe.h"

namespace edittest {

EditTest::EditTest() {
    openWindow();
    clearHost();
}

EditTest::~EditTest() {
    for (TagControl* control : tagControls) control->forget();
}

void EditTest::resumeAt44100() {
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
}

void EditTest::plainSet(int32_t index, float value) {
    tapestrine::editor::GuiThreadScope gui;
    effect->setParameter(index, value);
}

void EditTest::holdButtons(int32_t buttons) {
    // A move outside the window: the frame records the state and no control is touched.
    CPoint outside(-50, -50);
    frame()->platformOnMouseMoved(outside, CButtonState(buttons));
}

void EditTest::report(CControl& control, float value, int32_t buttons) {
    holdButtons(buttons);
    control.setValue(value);
    ed().valueChanged(&control);
}

void EditTest::reportTag(int32_t tag, float value, int32_t buttons) {
    tagControls.push_back(new TagControl(tag));
    TagControl& control = *tagControls.back();
    control.setMin(-1000.0f);
    control.setMax(1000.0f);
    report(control, value, buttons);
}

void EditTest::hostSets(int32_t index, float value) {
    AEffect* e = effect->getAeffect();
    e->setParameter(e, index, value);
}

Automations EditTest::automations() const {
    Automations found;
    for (const HostCall& call : host.callsOf(audioMasterAutomate)) found.emplace_back(call.index, call.opt);
    return found;
}

std::vector<int32_t> EditTest::editGestures() const {
    std::vector<int32_t> found;
    for (const HostCall& call : host.calls()) {
        if (call.opcode == audioMasterBeginEdit) found.push_back(call.index);
        if (call.opcode == audioMasterEndEdit) found.push_back(-call.index - 1);
    }
    return found;
}

}  // namespace edittest
