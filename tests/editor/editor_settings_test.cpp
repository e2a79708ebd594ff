// The settings the window gives its controls beside place and value: the value a reset gesture
// returns to, the knobs' and bars' fine-drag zoom, the width controls' value list and the drag
// areas' wheel steps. A wrong one is invisible in the picture and shows only when the user resets,
// fine-drags, steps or turns the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_buttons.h"
#include "controls/loop_selector.h"
#include "editor/gui_thread.h"
#include "platform/gui/cknob.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

using Pick = std::function<CControl*(VEK417Editor&)>;
#define AT(member) [](VEK417Editor& e) -> CControl* { return e.member; }

// What a control that is given no default starts with.
constexpr float kToolkitDefault = 0.5f;
// A knob's zoom when the window sets none.
constexpr float kNoZoom = 0.0f;

struct Settings {
    const char* name;
    Pick pick;
    float defaultValue;
    float zoom;  // kNoZoom: not a knob
};

using EditorSettingsTest = EditorTest;

// One or two controls of every column and section; the defaults that differ from the common 0.5 are
// the ones a copied line gets wrong.
TEST_F(EditorSettingsTest, ResetDefaultsAndZoomsAreThoseOfEachControl) {
    openWindow();
    const Settings cases[] = {
        {"onOffButton", AT(globals.onOffButton), 0.0f, kNoZoom},
        {"inputGainKnob", AT(globals.inputGainKnob), 0.5f, 10.0f},
        {"dampRevKnob", AT(globals.dampRevKnob), 0.125f, 10.0f},
        {"tapTempoPadSwitch", AT(globals.tapTempoPadSwitch), 0.0f, kNoZoom},
        {"amtTapKnobs[5]", AT(taps.amtTapKnobs[5]), 0.0f, 10.0f},
        {"widthTapKnobs[2]", AT(taps.widthTapKnobs[2]), kToolkitDefault, 10.0f},
        {"delayTimeKnobs[7]", AT(taps.delayTimeKnobs[7]), 0.0f, 1.0f},
        {"resoBandFilterKnobs[3]", AT(taps.resoBandFilterKnobs[3]), 0.125f, 10.0f},
        {"filterTypeSelectors[1]", AT(taps.filterTypeSelectors[1]), 0.0f, kNoZoom},
        {"modeFBButton", AT(globals.modeFBButton), 0.0f, kNoZoom},
        {"gainFBKnob", AT(globals.gainFBKnob), 0.0f, 10.0f},
        {"panLFBKnob", AT(globals.panLFBKnob), 0.0f, 10.0f},
        {"panRFBKnob", AT(globals.panRFBKnob), 1.0f, 10.0f},
        {"resoBandFilterFBKnob", AT(globals.resoBandFilterFBKnob), 0.125f, 10.0f},
        {"freqModKnob", AT(globals.freqModKnob), 0.5f, kNoZoom},
        {"phaseModKnob", AT(globals.phaseModKnob), 0.5f, 10.0f},
        {"currentTempoKnob", AT(time.currentTempoKnob), 0.28125f, kNoZoom},
        // The note is given no default: a reset leaves the control's own.
        {"currentNoteKnob", AT(time.currentNoteKnob), kToolkitDefault, kNoZoom},
        {"meterModeSwitch", AT(meters.meterModeSwitch), 0.5f, kNoZoom},
        {"amtTapBars[0]", AT(rows.amtTapBars[0]), 0.0f, 1.0f},
        {"resoBandFilterBars[6]", AT(rows.resoBandFilterBars[6]), 0.125f, 1.0f},
        {"dryWetRevBars[7]", AT(rows.dryWetRevBars[7]), 0.5f, 1.0f},
    };
    for (const Settings& c : cases) {
        SCOPED_TRACE(c.name);
        CControl* control = c.pick(*editor());
        ASSERT_NE(control, nullptr);
        EXPECT_FLOAT_EQ(control->getDefaultValue(), c.defaultValue);
        if (c.zoom != kNoZoom) {
            auto* knob = dynamic_cast<CKnob*>(control);
            ASSERT_NE(knob, nullptr);
            EXPECT_FLOAT_EQ(knob->getZoomFactor(), c.zoom);
        }
    }
}

// The width knobs and their edit-row bars step through 0.125, 0.5, 0.875; the first step after the
// window is built gives the middle entry.
TEST_F(EditorSettingsTest, WidthControlsStepThroughTheirValueList) {
    openWindow();
    for (int tap : {0, 7}) {
        SCOPED_TRACE(tap);
        CAnimKnob3_5* knob = editor()->taps.widthTapKnobs[tap];
        auto* bar = dynamic_cast<CBarAnimKnobValue*>(editor()->rows.widthTapBars[tap]);
        ASSERT_NE(bar, nullptr);
        for (float expected : {0.5f, 0.875f, 0.125f, 0.5f}) {
            EXPECT_FLOAT_EQ(knob->nextListValue(), expected);
            EXPECT_FLOAT_EQ(bar->nextListValue(), expected);
        }
    }
}

// One wheel notch over each drag area moves its value by its own step: the tempo finely, the LFO
// rate in coarser steps, the note (whose steps are whole note values) the most.
TEST_F(EditorSettingsTest, WheelStepsOfTheDragAreas) {
    openWindow();
    struct Case {
        const char* name;
        Pick pick;
        float factor;
    };
    const Case cases[] = {
        {"currentTempoKnob", AT(time.currentTempoKnob), 0.0025f},
        {"freqModKnob", AT(globals.freqModKnob), 0.025f},
        {"currentNoteKnob", AT(time.currentNoteKnob), 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CControl* area = c.pick(*editor());
        ASSERT_NE(area, nullptr);
        tapestrine::editor::GuiThreadScope gui;
        area->setValue(0.2f);
        const float before = area->getValue();
        const CRect& r = area->getViewSize();
        area->onWheel(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2), 1.0f, CButtonState(0));
        const float step = c.factor * area->getWheelInc();
        EXPECT_NEAR(area->getValue() - before, std::fmin(step, area->getMax() - before), 1e-5f);
    }
}

}  // namespace
}  // namespace editortest

// The table macro ends with this file (sources may be compiled together).
#undef AT
