// Fixture of the editor's edit and refresh tests (see editor_edit_fixture.h).
#include "tests/editor/editor_edit_fixture.h"

#include <type_traits>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "resources/image_ids.h"

namespace edittest {

namespace {

namespace res = tapestrine::resources;

// One bitmap per kind of control, released when the controls hold their own references.
struct Bitmaps {
    CBitmap* knob = new CBitmap(res::kImageKnobGainTap);
    CBitmap* onOff = new CBitmap(res::kImageOnOff);
    CBitmap* kick = new CBitmap(res::kImagePanic);
    CBitmap* pad = new CBitmap(res::kImageTapPad);
    CBitmap* bar = new CBitmap(res::kImageDelayTimeBar);
    CBitmap* padSwitch = new CBitmap(res::kImageTapTempoSwitch);
    CBitmap* graph = new CBitmap(res::kImageGraphBackground);
    ~Bitmaps() {
        for (CBitmap* bitmap : {knob, onOff, kick, pad, bar, padSwitch, graph}) bitmap->forget();
    }
};

const CRect kCell(0, 0, 10, 10);

}  // namespace

void EditTest::buildControls() {
    VEK417Editor& e = ed();
    CFrame* window = frame();
    Bitmaps b;
    auto place = [window](auto*& member, auto* control) {
        window->addView(control);
        member = control;
    };
    auto knob = [&](auto*& member, int32_t tag, float defaultValue) {
        using Knob = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        place(member, new Knob(kCell, &e, tag, 101, 34, b.knob));
        member->setDefaultValue(defaultValue);
        member->setValue(fx(tag));
    };
    auto onOff = [&](auto*& member, int32_t tag) {
        place(member, new CNewOnOffButton(kCell, &e, tag, b.onOff));
        member->setValue(fx(tag));
    };
    auto kick = [&](auto*& member, int32_t tag, CBitmap* image) {
        using Kick = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
        place(member, new Kick(kCell, &e, tag, 33, image, CPoint(0, 0)));
    };

    knob(e.inputGainKnob, kInputGain, 0.5f);
    knob(e.outputGainKnob, kOutputGain, 0.5f);
    knob(e.panLFBKnob, kPanLFB, 0.5f);
    knob(e.panRFBKnob, kPanRFB, 0.5f);
    place(e.currentTempoKnob, new CInvisableKnob(kCell, &e, kCurrentTempo));
    onOff(e.midiLearnButton, kMIDILearnVEK417);
    onOff(e.graphDelayButton, kGraphDelay);
    kick(e.numModButton, kNumMod, b.kick);
    kick(e.panicButton, kPanic, b.kick);
    place(e.tapPadButton, new CNewKickButton(CRect(0, 0, 57, 57), &e, kTapPad, 57, b.pad, CPoint(0, 0)));
    place(e.tapTempoPadSwitch, new CNewVerticalSwitch(kCell, &e, kTapTempoPad, 2, 33, 2, b.padSwitch, CPoint(0, 0)));
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        knob(e.gainTapKnobs[tap], kGainTap0 + tap, 0.5f);
        knob(e.sourceFilterKnobs[tap], kSourceFilter0 + tap, 0.5f);
        knob(e.widthTapKnobs[tap], kWidthTap0 + tap, 0.5f);
        const float widths[] = {0.125f, 0.5f, 0.875f};
        for (int32_t k = 0; k < 3; ++k) e.widthTapKnobs[tap]->setListValue(widths[k], k);
        onOff(e.activeFilterButtons[tap], kActiveFilter0 + tap);
        onOff(e.tapOnLeds[tap], kOnOffTap0 + tap);
        place(e.tapOnButtons[tap], new COnOffButtonRight(kCell, &e, kOnOffTap0 + tap, b.onOff, 0));
        e.tapOnButtons[tap]->setValue(fx(kOnOffTap0 + tap));
        place(e.delayTimeKnobs[tap],
              new CFocusHorizintalKnob(kCell, &e, kDelayTimeTap0 + tap, 201, 36, b.bar, CPoint(0, 0), 12, kCell));
        place(e.delayBars[tap], new CDelayTimeVolume(kCell, &e, kDelayDisplay0 + tap, b.graph, 1, int8_t(tap + 1)));
    }
}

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

void EditTest::sendControlChange(int controller, int value) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.midiData[0] = char(0xB0);
    event.midiData[1] = char(controller);
    event.midiData[2] = char(value);
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&event);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effProcessEvents, 0, 0, &events, 0.0f);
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
