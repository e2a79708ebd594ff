// Edits of one tap's control: how the tap link carries them to the other linked taps (relative,
// copied, or not at all, as the mouse and keys say), the delay knob's link in milliseconds and in
// note values, the 1 ms steppers, the right-click solo of a tap, and the edit-row bars, which edit
// their tap alone.
#include <gtest/gtest.h>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::Automations;
using edittest::EditTest;

class TapGroupTest : public EditTest {
protected:
    TapGroupTest() {
        resumeAt44100();
        // TIME mode over the whole 8 s buffer: a delay knob's position is the tap's delay.
        hostSets(kTimeTempoSync, 0.0f);
        hostSets(kZoomDelay, 5.0f / 18.0f);
        idle();
    }
    void link(std::initializer_list<int> taps) {
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kLinkTap0 + tap, 0.0f);
        for (int tap : taps) plainSet(kLinkTap0 + tap, 1.0f);
    }
};

TEST_F(TapGroupTest, KnobEditMovesLinkedTapsByItsOffsetOrCopiesItWithShift) {
    struct Case {
        const char* name;
        int edited;
        int32_t buttons;
        float expectedTap3;
    };
    const Case cases[] = {
        {"relative, clamped", 0, kLButton, 1.0f},
        {"shift copies", 0, kLButton | kShift, 0.7f},
        {"alt keeps it to the tap", 0, kLButton | kAlt, 0.9f},
        {"alt with shift too", 0, kLButton | kAlt | kShift, 0.9f},
        {"an unlinked tap", 1, kLButton, 0.9f},
    };
    link({0, 2});
    for (const Case& c : cases) {
        plainSet(kGainTap0 + c.edited, 0.5f);
        plainSet(kGainTap2, 0.9f);
        plainSet(kGainTap3, 0.4f);
        ed().rows.editRow = 5;
        clearHost();
        report(*ed().taps.gainTapKnobs[c.edited], 0.7f, c.buttons);
        EXPECT_FLOAT_EQ(fx(kGainTap0 + c.edited), 0.7f) << c.name;
        EXPECT_FLOAT_EQ(fx(kGainTap2), c.expectedTap3) << c.name;
        EXPECT_EQ(fx(kGainTap3), 0.4f) << c.name;
        EXPECT_EQ(ed().rows.editRow, 0) << c.name;  // TAP GAIN
        // The linked tap goes first, and the host hears only of the taps that changed.
        const Automations sent = automations();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().first, kGainTap0 + c.edited) << c.name;
        EXPECT_EQ(sent.size(), c.expectedTap3 == 0.9f ? 1u : 2u) << c.name;
    }
}

TEST_F(TapGroupTest, SwitchEditCopiesToLinkedTapsUnlessExactlyAltClick) {
    struct Case {
        int32_t buttons;
        bool linkedFollow;
    };
    link({1, 4, 6});
    for (const Case& c : {Case{kLButton, true}, Case{kLButton | kAlt, false}, Case{kLButton | kAlt | kShift, true}}) {
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kActiveFilter0 + tap, 0.0f);
        report(*ed().taps.activeFilterButtons[4], 1.0f, c.buttons);
        EXPECT_EQ(fx(kActiveFilter4), 1.0f) << c.buttons;
        for (int tap : {1, 6}) {
            EXPECT_EQ(fx(kActiveFilter0 + tap), c.linkedFollow ? 1.0f : 0.0f) << c.buttons << " tap " << tap;
            // Drawn at once, not left for the idle.
            EXPECT_EQ(ed().taps.activeFilterButtons[tap]->getValue(), fx(kActiveFilter0 + tap));
            EXPECT_FALSE(ed().taps.activeFilterButtons[tap]->isDirty());
        }
        EXPECT_EQ(fx(kActiveFilter0), 0.0f);
    }
}

TEST_F(TapGroupTest, DelayKnobInMillisecondsKeepsLinkedTapsInProportion) {
    struct Case {
        const char* name;
        float tap1Old;
        float tap2Old;
        float tap2Expected;
    };
    const Case cases[] = {
        {"a linked tap at 0 takes the new delay", 0.2f, 0.0f, 0.3f},
        {"a linked tap keeps its ratio", 0.2f, 0.1f, 0.15f},
        {"from 0 the ratio is 1", 0.0f, 0.1f, 0.1f},
    };
    link({0, 1});
    for (const Case& c : cases) {
        plainSet(kDelayTimeTap0, c.tap1Old);
        plainSet(kDelayTimeTap1, c.tap2Old);
        clearHost();
        report(*ed().taps.delayTimeKnobs[0], 0.3f);
        EXPECT_FLOAT_EQ(fx(kDelayTimeTap0), 0.3f) << c.name;
        EXPECT_NEAR(fx(kDelayTimeTap1), c.tap2Expected, 1e-6f) << c.name;
        EXPECT_NEAR(ed().taps.delayTimeKnobs[1]->getValue(), c.tap2Expected, 1e-6f) << c.name;
        // The linked tap, then the edited tap with the host told.
        const Automations sent = automations();
        ASSERT_EQ(sent.size(), 2u) << c.name;
        EXPECT_EQ(sent[0].first, kDelayTimeTap1);
        EXPECT_EQ(sent[1], (std::pair<int32_t, float>{kDelayTimeTap0, 0.3f}));
    }
}

TEST_F(TapGroupTest, DelayKnobInNoteModeMovesLinkedTapsByTheSameOffset) {
    hostSets(kTimeTempoSync, 0.5f);
    hostSets(kZoomDelay, 1.0f);
    idle();
    link({0, 1});
    plainSet(kDelayTimeTap0, 0.25f);
    plainSet(kDelayTimeTap1, 0.5f);
    const float tap1Old = fx(kDelayDisplay0);
    const float tap2Old = fx(kDelayDisplay1);
    clearHost();
    report(*ed().taps.delayTimeKnobs[0], 0.375f * ed().graph.delayDisplayScale);
    const float offset = fx(kDelayDisplay0) - tap1Old;
    ASSERT_NE(offset, 0.0f);
    const Automations sent = automations();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, kDelayTimeTap1);
    EXPECT_NEAR(sent[0].second, tap2Old + offset, 1e-6f);
}

TEST_F(TapGroupTest, DelayStepperStepsOnThePressAndMovesEveryGraphBar) {
    link({0, 1});
    plainSet(kDelayTimeTap0, 0.0f);
    plainSet(kDelayTimeTap1, 0.4f);
    // Every bar out of its place: a step puts each back (and so redraws it), also those it did not move.
    for (CDelayTimeVolume* bar : ed().graph.delayBars) {
        bar->setDelayTime(0.9f);
        bar->setDirty(false);
    }
    clearHost();
    // Down from 0: the delay stays 0, and with ratio 1 and offset 0 the linked tap stays too.
    reportTag(kDelayTimeTap0Down, 1.0f);
    EXPECT_EQ(fx(kDelayTimeTap0), 0.0f);
    EXPECT_EQ(fx(kDelayTimeTap1), 0.4f);
    EXPECT_TRUE(ed().steppers.tapRepeatHeld);
    EXPECT_EQ(ed().steppers.tapRepeatTime, clock.tickCountMs());
    for (CDelayTimeVolume* bar : ed().graph.delayBars) EXPECT_TRUE(bar->isDirty());
    reportTag(kDelayTimeTap0Down, 0.0f);
    EXPECT_FALSE(ed().steppers.tapRepeatHeld);
    EXPECT_EQ(ed().steppers.tapRepeatTime, 0u);

    // Up from 0 moves the tap; the linked tap keeps its delay (old 0: ratio 1).
    reportTag(kDelayTimeTap0Up, 1.0f);
    EXPECT_GT(fx(kDelayTimeTap0), 0.0f);
    EXPECT_EQ(fx(kDelayTimeTap1), 0.4f);
    EXPECT_EQ(ed().steppers.tapRepeatIndex, 0);
    EXPECT_TRUE(ed().steppers.tapRepeatUp);
    reportTag(kDelayTimeTap0Up, 0.0f);
    // The steppers' changes are not automation.
    EXPECT_TRUE(automations().empty());
}

TEST_F(TapGroupTest, RightClickSolosATapAndASecondRestoresEveryTap) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) plainSet(kOnOffTap0 + tap, tap == 6 ? 0.0f : 1.0f);
    clearHost();
    // The click toggles the switch before it reports; the solo puts it back.
    report(*ed().taps.tapOnButtons[3], 0.0f, kRButton);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) EXPECT_EQ(fx(kOnOffTap0 + tap), tap == 3 ? 1.0f : 0.0f) << tap;
    EXPECT_EQ(ed().taps.tapOnButtons[3]->getValue(), 1.0f);
    report(*ed().taps.tapOnButtons[3], 0.0f, kRButton);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) EXPECT_EQ(fx(kOnOffTap0 + tap), tap == 6 ? 0.0f : 1.0f) << tap;
    EXPECT_TRUE(automations().empty());

    // A left click during a solo forgets it: the next right click solos afresh.
    report(*ed().taps.tapOnButtons[3], 0.0f, kRButton);
    report(*ed().taps.tapOnButtons[5], 1.0f, kLButton);
    EXPECT_FALSE(ed().taps.tapSoloActive);
    EXPECT_EQ(automations(), (Automations{{kOnOffTap5, 1.0f}}));
    report(*ed().taps.tapOnButtons[3], 0.0f, kRButton);
    EXPECT_TRUE(ed().taps.tapSoloActive);
    EXPECT_EQ(fx(kOnOffTap5), 0.0f);
    EXPECT_EQ(fx(kOnOffTap0), 0.0f);

    // A right click on a tap that is off changes nothing, and its switch shows off again.
    ed().taps.tapSoloActive = false;
    report(*ed().taps.tapOnButtons[6], 1.0f, kRButton);
    EXPECT_EQ(fx(kOnOffTap6), 0.0f);
    EXPECT_EQ(fx(kOnOffTap3), 1.0f);
    EXPECT_EQ(ed().taps.tapOnButtons[6]->getValue(), 0.0f);
    EXPECT_EQ(ed().rows.tapOnLeds[6]->getValue(), 0.0f);
}

TEST_F(TapGroupTest, EditRowBarsEditTheirTapAloneAndSelectTheirRow) {
    link({0, 1});
    plainSet(kGainTap1, 0.5f);
    clearHost();
    reportTag(kGainTap0Display, 0.8f, kLButton);
    EXPECT_EQ(automations(), (Automations{{kGainTap0, 0.8f}}));
    EXPECT_EQ(fx(kGainTap1), 0.5f);
    EXPECT_EQ(ed().rows.editRow, 0);
    EXPECT_FALSE(ed().taps.gainTapKnobs[0]->isDirty());

    // The modulation source's knobs are left for the idle; in the graph view the row is only
    // remembered.
    ed().graph.graphViewValue = 1.0f;
    reportTag(kSourceFilter3Display, 0.25f);
    EXPECT_EQ(fx(kSourceFilter3), 0.25f);
    EXPECT_EQ(ed().rows.editRow, 6);
    EXPECT_EQ(ed().taps.sourceFilterKnobs[3]->getValue(), 0.25f);
    EXPECT_TRUE(ed().taps.sourceFilterKnobs[3]->isDirty());
}

}  // namespace
