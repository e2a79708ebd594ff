// The whole window drawn headless at 870 x 583 on the plug-in's marked images: each control shows the
// image and frame its value selects at its place (read from the marker pixel at the bottom right of
// its rectangle), in the normal and the graph view. The pictures are written to the build folder
// (editor-normal.png, editor-graph.png) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_buttons.h"
#include "editor/cdelay_time_volume.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

// The frame a strip of `frames` shows for value: the nearest one (knobs, movie bitmaps) or the one
// below (bars).
int nearestFrame(float value, int frames) {
    return int(value * float(frames - 1) + 0.5f);
}
int floorFrame(float value, int frames) {
    return int(std::floor(value * float(frames - 1)));
}

struct EditorRenderTest : EditorTest {
    // A program that shows something everywhere: taps on and off, values off their defaults, a
    // feedback mode with its third picture.
    void setUpProgram() {
        AEffect* e = effect->getAeffect();
        auto set = [e](int32_t index, float value) { e->setParameter(e, index, value); };
        for (int tap = 0; tap < 8; ++tap) {
            set(kOnOffTap0 + tap, tap % 3 == 1 ? 0.0f : 1.0f);
            set(kGainTap0 + tap, 0.1f + 0.1f * float(tap));
            set(kDelayTimeTap0 + tap, 0.05f + 0.1f * float(tap));
            set(kTapToFB0 + tap, tap % 2 ? 1.0f : 0.0f);
        }
        set(kInputGain, 0.8f);
        set(kOnOff, 1.0f);
        // ModeFB is held raw: 2 is MULTIFB, the button's third picture.
        effect->setParameter(kModeFB, 2.0f);
        set(kTapTempoPad, 1.0f);
    }
    std::string picturePath(const char* name) { return std::string(TAPESTRINE_EDITOR_RENDER_DIR) + "/" + name; }
};

TEST_F(EditorRenderTest, NormalViewShowsEachImageAndFrameWhereItBelongs) {
    setUpProgram();
    editor()->rows.editRow = 0;
    openWindow();
    idle(2);
    ASSERT_TRUE(frame()->renderToPng(picturePath("editor-normal.png").c_str()));
    VEK417Editor& e = *editor();
    auto v = [this](int32_t index) { return effect->getParameterInternal(index); };

    struct Expect {
        const char* name;
        CControl* control;
        int32_t image;
        int frame;
    };
    const Expect expected[] = {
        {"onOffButton", e.globals.onOffButton, 197, 1},
        {"inputGainKnob", e.globals.inputGainKnob, 196, nearestFrame(v(kInputGain), 101)},
        {"tapTempoPadSwitch", e.globals.tapTempoPadSwitch, 221, 1},
        {"modeFBButton", e.globals.modeFBButton, 242, 2},
        {"tapOnButtons[0]", e.taps.tapOnButtons[0], 211, 1},
        {"tapOnButtons[1]", e.taps.tapOnButtons[1], 212, 0},
        {"tapOnButtons[7]", e.taps.tapOnButtons[7], 218, 0},
        {"tapOnButtons[6]", e.taps.tapOnButtons[6], 217, 1},
        {"tapToFBButtons[3]", e.taps.tapToFBButtons[3], 141, nearestFrame(v(kTapToFB0 + 3), 2)},
        {"gainTapKnobs[5]", e.taps.gainTapKnobs[5], 133, nearestFrame(v(kGainTap0 + 5), 101)},
        {"delayTimeKnobs[2]", e.taps.delayTimeKnobs[2], 135, floorFrame(v(kDelayDisplay0 + 2), 201)},
        {"tapOnLeds[0]", e.rows.tapOnLeds[0], 145, 1},
        {"tapOnLeds[4]", e.rows.tapOnLeds[4], 149, 0},
        {"gainTapBars[3]", e.rows.gainTapBars[3], 180, floorFrame(v(kGainTap0 + 3), 41)},
        {"editRowIndicator", e.rows.editRowIndicator, 179, 0},
        {"editRowLabel", e.rows.editRowLabel, 161, 0},
        {"zoomDelayButton", e.graph.zoomDelayButton, 157, int(v(kZoomDelay))},
        {"graphDelayButton", e.graph.graphDelayButton, 160, 0},
        {"meterL", e.meters.meterL, 192, 0},
        {"lcdCaption", e.readouts.lcdCaption, 190, 1},
        {"lcdSeparators[1]", e.readouts.lcdSeparators[1], 153, 0},
        {"logoDisplay", e.globals.logoDisplay, 129, 0},
        {"panicButton", e.globals.panicButton, 243, 0},
    };
    for (const Expect& x : expected) EXPECT_EQ(markerOf(x.control), (Marker{x.image, x.frame})) << x.name;
    // The window's background shows where no control lies.
    EXPECT_EQ(markerAt(869, 582), (Marker{12100, 0}));
}

TEST_F(EditorRenderTest, GraphViewShowsTheTapGraphInsteadOfTheMetersAndBars) {
    setUpProgram();
    editor()->rows.editRow = 3;
    editor()->graph.graphViewValue = 1.0f;
    openWindow();
    idle(2);
    ASSERT_TRUE(frame()->renderToPng(picturePath("editor-graph.png").c_str()));
    VEK417Editor& e = *editor();
    // Row 3 (filter frequency) is the graph background's first row; the label's graph frames follow the
    // eleven normal ones.
    EXPECT_EQ(markerAt(530, 112), (Marker{159, 0}));
    EXPECT_EQ(markerOf(e.rows.editRowLabel), (Marker{161, 3 + 11}));
    EXPECT_EQ(markerOf(e.graph.zoomDelayDisplay), (Marker{162, int(effect->getParameterInternal(kZoomDelay))}));
    EXPECT_EQ(markerOf(e.graph.graphDelayButton), (Marker{160, 1}));
    // Where the meters and the edit bars were, the graph is.
    EXPECT_EQ(markerOf(e.meters.meterL).image, -1);
    // Tap 1's bar lies on top of the others; the digits' drag area on top of the digits.
    EXPECT_EQ(frame()->getViewAt(CPoint(300, 60)), e.graph.delayBars[0]);
    EXPECT_EQ(frame()->getViewAt(CPoint(396, 128)), e.time.currentTempoKnob);
}

// The about text: the product, the build's word size, the effect's version, and twenty blanks that
// part its end from its start when it scrolls.
TEST_F(EditorRenderTest, OpenBuildsTheAboutText) {
    openWindow();
    const std::string about = editor()->getAboutText();
    const std::string start =
        std::string("VEK 417 Tapestrine  ") + (sizeof(void*) == 8 ? "64bit" : "32Bit") + " 1.7.0 build 394";
    EXPECT_EQ(about.substr(0, start.size()), start);
    EXPECT_NE(about.find("<<< VST Plugin Technology by Steinberg >>>"), std::string::npos);
    EXPECT_EQ(about.substr(about.size() - 21), std::string(">") + std::string(20, ' '));
    EXPECT_EQ(editor()->readouts.aboutTextLength, about.size());
    EXPECT_LT(about.size(), 1024u);
    EXPECT_EQ(editor()->readouts.shownTag, kAbout);
}

}  // namespace
}  // namespace editortest
