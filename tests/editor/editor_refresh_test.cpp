// The effect's changes shown on the window's controls: the refresh reads the effect's value, not
// the value passed; a tap's delay moves its own knob and every graph bar, the tempo every delay
// knob but no graph bar; a tap switched on ends a solo; a tap's switch leaves its delay knob to be
// drawn again.
#include <gtest/gtest.h>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::EditTest;

class RefreshTest : public EditTest {
protected:
    RefreshTest() { resumeAt44100(); }
    void allClean() {
        for (CFocusHorizintalKnob* knob : ed().delayTimeKnobs) knob->setDirty(false);
        for (CDelayTimeVolume* bar : ed().delayBars) bar->setDirty(false);
    }
};

TEST_F(RefreshTest, TheControlShowsTheEffectsValueNotThePassedOne) {
    plainSet(kInputGain, 0.3f);
    tapestrine::editor::GuiThreadScope gui;
    ed().setParameter(kInputGain, 0.9f);
    EXPECT_FLOAT_EQ(ed().inputGainKnob->getValue(), 0.3f);
}

TEST_F(RefreshTest, ADelayMovesItsKnobAndEveryBarTheTempoEveryKnobButNoBar) {
    // NOTE mode at a whole-buffer zoom: the delays follow the tempo.
    hostSets(kTimeTempoSync, 0.5f);
    hostSets(kZoomDelay, 1.0f);
    idle();
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kDelayTimeTap0 + tap, 0.05f * float(tap + 1));
    allClean();
    plainSet(kDelayTimeTap2, 0.4f);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        EXPECT_EQ(ed().delayTimeKnobs[tap]->isDirty(), tap == 2) << tap;
        EXPECT_TRUE(ed().delayBars[tap]->isDirty()) << tap;
    }
    EXPECT_FLOAT_EQ(ed().delayTimeKnobs[2]->getValue(), fx(kDelayDisplay2) * ed().delayDisplayScale);

    // The tempo's own refresh (the effect's change of the tempo also re-zooms in NOTE mode, and
    // the zoom moves the bars).
    for (CFocusHorizintalKnob* knob : ed().delayTimeKnobs) knob->setValue(0.0f);
    allClean();
    {
        tapestrine::editor::GuiThreadScope gui;
        ed().setParameter(kCurrentTempo, 0.0f);
    }
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        EXPECT_FLOAT_EQ(ed().delayTimeKnobs[tap]->getValue(), fx(kDelayDisplay0 + tap) * ed().delayDisplayScale);
        EXPECT_FALSE(ed().delayBars[tap]->isDirty()) << tap;
    }
}

TEST_F(RefreshTest, ATapSwitchedOnEndsASoloAndLeavesItsDelayKnobDirty) {
    ed().tapSoloActive = true;
    allClean();
    plainSet(kOnOffTap2, 0.0f);
    EXPECT_TRUE(ed().tapSoloActive);
    EXPECT_TRUE(ed().delayTimeKnobs[2]->isDirty());
    EXPECT_EQ(ed().tapOnButtons[2]->getValue(), 0.0f);
    plainSet(kOnOffTap2, 1.0f);
    EXPECT_FALSE(ed().tapSoloActive);
    EXPECT_EQ(ed().tapOnLeds[2]->getValue(), 1.0f);
}

}  // namespace
