// The effect's changes shown on the window's controls: the refresh reads the effect's value, not
// the value passed; a tap's delay moves its own knob and every graph bar, the tempo every delay
// knob but no graph bar; a tap switched on ends a solo; a tap's switch leaves its delay knob to be
// drawn again; every host parameter's change reaches each control of its tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::EditTest;

class RefreshTest : public EditTest {
protected:
    RefreshTest() { resumeAt44100(); }
    void allClean() {
        for (CFocusHorizintalKnob* knob : ed().taps.delayTimeKnobs) knob->setDirty(false);
        for (CDelayTimeVolume* bar : ed().graph.delayBars) bar->setDirty(false);
    }
};

TEST_F(RefreshTest, TheControlShowsTheEffectsValueNotThePassedOne) {
    plainSet(kInputGain, 0.3f);
    tapestrine::editor::GuiThreadScope gui;
    ed().setParameter(kInputGain, 0.9f);
    EXPECT_FLOAT_EQ(ed().globals.inputGainKnob->getValue(), 0.3f);
}

TEST_F(RefreshTest, ADelayMovesItsKnobAndBarTheTempoEveryKnobButNoBar) {
    // NOTE mode at a whole-buffer zoom: the delays follow the tempo.
    hostSets(kTimeTempoSync, 0.5f);
    hostSets(kZoomDelay, 1.0f);
    idle();
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kDelayTimeTap0 + tap, 0.05f * float(tap + 1));
    allClean();
    plainSet(kDelayTimeTap2, 0.4f);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        EXPECT_EQ(ed().taps.delayTimeKnobs[tap]->isDirty(), tap == 2) << tap;
        // Every bar is placed again; only the one that moved asks for a redraw.
        EXPECT_EQ(ed().graph.delayBars[tap]->isDirty(), tap == 2) << tap;
    }
    EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[2]->getValue(), fx(kDelayDisplay2) * ed().graph.delayDisplayScale);

    // The tempo's own refresh (the effect's change of the tempo also re-zooms in NOTE mode, and
    // the zoom moves the bars).
    for (CFocusHorizintalKnob* knob : ed().taps.delayTimeKnobs) knob->setValue(0.0f);
    allClean();
    {
        tapestrine::editor::GuiThreadScope gui;
        ed().setParameter(kCurrentTempo, 0.0f);
    }
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[tap]->getValue(),
                        fx(kDelayDisplay0 + tap) * ed().graph.delayDisplayScale);
        EXPECT_FALSE(ed().graph.delayBars[tap]->isDirty()) << tap;
    }
}

TEST_F(RefreshTest, ATapSwitchedOnEndsASoloAndLeavesItsDelayKnobDirty) {
    ed().taps.tapSoloActive = true;
    allClean();
    plainSet(kOnOffTap2, 0.0f);
    EXPECT_TRUE(ed().taps.tapSoloActive);
    EXPECT_TRUE(ed().taps.delayTimeKnobs[2]->isDirty());
    EXPECT_EQ(ed().taps.tapOnButtons[2]->getValue(), 0.0f);
    plainSet(kOnOffTap2, 1.0f);
    EXPECT_FALSE(ed().taps.tapSoloActive);
    EXPECT_EQ(ed().rows.tapOnLeds[2]->getValue(), 1.0f);
}

// A change of any host parameter between its two ends moves every control that carries its tag
// (the tap on/off buttons and their lamps both). The delays and the zoom are placed through their
// display values (tested above and in the zoom suite), the digit rows show the tempo, note and
// rate in their own steps, and the modulation ratio and sync buttons keep no value. A parameter the
// effect's rules hold in the current state (the value does not change) is passed over.
TEST_F(RefreshTest, EveryHostParameterReachesEachControlOfItsTag) {
    const auto shownElsewhere = [](int32_t index) {
        return index == kZoomDelay || index == kSyncMod || index == kNumMod || index == kDenomMod ||
               (index >= kDelayTimeTap0 && index < kDelayTimeTap0 + VEK417Editor::kTaps);
    };
    std::vector<CControl*> digits;
    for (auto* row : {ed().time.tempoDigits, ed().time.noteDigits, ed().time.lfoRateDigits})
        digits.insert(digits.end(), row, row + VEK417Editor::kDigits);
    const auto isDigit = [&digits](CControl* c) { return std::find(digits.begin(), digits.end(), c) != digits.end(); };
    int checked = 0;
    for (int32_t index = 0; index < kNumParams; ++index) {
        if (shownElsewhere(index)) continue;
        SCOPED_TRACE(index);
        std::vector<CControl*> shown;
        for (CControl* control : ed().controls())
            if (control->getTag() == index && !isDigit(control)) shown.push_back(control);
        ASSERT_FALSE(shown.empty());
        const float before = effect->getParameter(index);
        plainSet(index, 0.0f);
        const float low = fx(index);
        std::vector<float> atLow;
        for (CControl* control : shown) atLow.push_back(control->getValue());
        plainSet(index, 1.0f);
        if (fx(index) != low) {
            for (size_t k = 0; k < shown.size(); ++k) EXPECT_NE(shown[k]->getValue(), atLow[k]) << k;
            ++checked;
        }
        plainSet(index, before);  // the modes and sections the later parameters need stay as they were
    }
    EXPECT_GT(checked, kNumParams - 24);
}

}  // namespace
