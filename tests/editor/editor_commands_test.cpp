// The editor's commands: the zoom steppers' levels in each delay mode, the note and tempo steppers
// (rings, limits, the shared hold of a pair, SYNC mode), the edit-row selectors, PANIC, the reset
// areas, MIDI learn on and the MIDI reset, and what learn mode leaves of all of them.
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

class CommandTest : public EditTest {
protected:
    CommandTest() { resumeAt44100(); }
    // A kick button's click: the press, then the release.
    void click(int32_t tag) {
        reportTag(tag, 1.0f);
        reportTag(tag, 0.0f);
    }
    // NOTE or TIME mode at 120 BPM, 44100 Hz: four bars fill the buffer.
    void mode(float timeTempoSync) {
        hostSets(kTimeTempoSync, timeTempoSync);
        hostSets(kCurrentTempo, (120.0f - 30.0f) / 320.0f);
        idle();
    }
};

TEST_F(CommandTest, ZoomSteppersKeepToTheLevelsOfTheMode) {
    struct Case {
        float mode;
        float from;
        int32_t tag;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 3.0f, kZoomDelayPlus, 2.0f},    {0.0f, 0.0f, kZoomDelayPlus, 0.0f},
        {0.0f, 5.0f, kZoomDelayMinus, 5.0f},   {0.5f, 18.0f, kZoomDelayPlus, 10.0f},
        {0.5f, 6.0f, kZoomDelayPlus, 6.0f},    {0.5f, 7.0f, kZoomDelayMinus, 8.0f},
        {0.5f, 10.0f, kZoomDelayMinus, 18.0f}, {1.0f, 9.0f, kZoomDelayMinus, 10.0f},
    };
    for (const Case& c : cases) {
        mode(c.mode);
        plainSet(kZoomDelay, c.from);
        ASSERT_EQ(fx(kZoomDelay), c.from);
        clearHost();
        reportTag(c.tag, 1.0f);
        EXPECT_EQ(fx(kZoomDelay), c.expected) << c.mode << " from " << c.from << " tag " << c.tag;
        EXPECT_EQ(ed().graph.zoomIndex, int8_t(c.expected));
        reportTag(c.tag, 0.0f);  // the release does nothing
        EXPECT_EQ(fx(kZoomDelay), c.expected);
        EXPECT_TRUE(automations().empty());
    }
    EXPECT_EQ(ed().graph.zoomBars, 4);
}

TEST_F(CommandTest, NoteSteppersRingThroughTheSixteenNoteValues) {
    struct Case {
        float from;
        int32_t tag;
        float expected;
    };
    for (const Case& c : {Case{1.0f, kCurrentNoteUp, 0.0625f}, Case{0.0625f, kCurrentNoteDown, 1.0f},
                          Case{0.5f, kCurrentNoteUp, 0.5625f}}) {
        plainSet(kCurrentNote, c.from);
        clearHost();
        click(c.tag);
        EXPECT_EQ(fx(kCurrentNote), c.expected) << c.from;
        // The press reaches the host; the release sets nothing.
        EXPECT_EQ(automations(), (Automations{{kCurrentNote, c.expected}}));
    }
}

TEST_F(CommandTest, AStepperPairSharesOneHold) {
    plainSet(kCurrentNote, 0.5f);
    reportTag(kCurrentNoteUp, 1.0f);
    EXPECT_TRUE(ed().steppers.noteRepeatHeld);
    EXPECT_TRUE(ed().steppers.noteRepeatFirst);
    EXPECT_EQ(ed().steppers.noteRepeatTime, clock.tickCountMs());
    // The other button pressed while held steps nothing (it sends the value again); its release
    // ends the pair's hold and sets nothing.
    clearHost();
    reportTag(kCurrentNoteDown, 1.0f);
    EXPECT_EQ(fx(kCurrentNote), 0.5625f);
    EXPECT_EQ(automations(), (Automations{{kCurrentNote, 0.5625f}}));
    reportTag(kCurrentNoteDown, 0.0f);
    EXPECT_EQ(automations(), (Automations{{kCurrentNote, 0.5625f}}));
    EXPECT_FALSE(ed().steppers.noteRepeatHeld);
    EXPECT_FALSE(ed().steppers.noteRepeatFirst);
    EXPECT_EQ(ed().steppers.noteRepeatTime, 0u);
}

TEST_F(CommandTest, TempoSteppersStopAtTheEndsAndDoNothingInSyncMode) {
    mode(0.0f);
    plainSet(kCurrentTempo, 1.0f);
    clearHost();
    reportTag(kCurrentTempoUp, 1.0f);
    EXPECT_EQ(fx(kCurrentTempo), 1.0f);
    EXPECT_EQ(automations(), (Automations{{kCurrentTempo, 1.0f}}));
    EXPECT_EQ(ed().steppers.tempoPressTime, clock.tickCountMs());
    reportTag(kCurrentTempoUp, 0.0f);

    plainSet(kCurrentTempo, 0.5f);
    reportTag(kCurrentTempoDown, 1.0f);
    EXPECT_FLOAT_EQ(fx(kCurrentTempo), 0.5f - 0.0003125f);
    reportTag(kCurrentTempoDown, 0.0f);

    mode(1.0f);
    const float tempo = fx(kCurrentTempo);
    ed().steppers.tempoPressTime = 0;
    clearHost();
    reportTag(kCurrentTempoUp, 1.0f);
    EXPECT_EQ(fx(kCurrentTempo), tempo);
    EXPECT_FALSE(ed().steppers.tempoRepeatHeld);
    EXPECT_EQ(ed().steppers.tempoPressTime, 0u);
    EXPECT_TRUE(automations().empty());
}

TEST_F(CommandTest, EditRowSelectorsWrapAndStepOnlyOnThePress) {
    struct Case {
        int8_t from;
        int32_t tag;
        float value;
        int8_t expected;
    };
    const Case cases[] = {
        {0, kLCD_Left, 1.0f, 10},
        {10, kLCD_Right, 1.0f, 0},
        {4, kLCD_Right, 1.0f, 5},
        {4, kLCD_Left, 0.0f, 4},
    };
    for (const Case& c : cases) {
        ed().rows.editRow = c.from;
        reportTag(c.tag, c.value);
        EXPECT_EQ(ed().rows.editRow, c.expected) << int(c.from) << " " << c.tag << " " << c.value;
    }
}

TEST_F(CommandTest, PanicSilencesEveryFeedbackPathAndResetsTheEngine) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        plainSet(kTapToFB0 + tap, 1.0f);
        plainSet(kAmtTap0 + tap, 0.7f);
        plainSet(kAmtPostTap0 + tap, 1.0f);
    }
    plainSet(kGainFB, 0.8f);
    plainSet(kActiveFB, 1.0f);
    effect->getEngine().muteRequest.store(0);
    clearHost();
    click(kPanic);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
        for (int32_t first : {kTapToFB0, kAmtTap0, kAmtPostTap0}) EXPECT_EQ(fx(first + tap), 0.0f) << first << tap;
    EXPECT_EQ(fx(kGainFB), 0.0f);
    EXPECT_EQ(fx(kActiveFB), 0.0f);
    EXPECT_EQ(effect->getEngine().muteRequest.load(), 1);
    EXPECT_TRUE(automations().empty());
}

TEST_F(CommandTest, ResetAreasSetEveryTapOfTheirGroup) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        plainSet(kOnOffTap0 + tap, tap == 4 ? 0.0f : 1.0f);
        plainSet(kGainTap0 + tap, 0.9f);
        plainSet(kDelayTimeTap0 + tap, 0.3f);
        plainSet(kActiveDrv0 + tap, 1.0f);
        plainSet(kPrePostDrv0 + tap, 1.0f);
        plainSet(kAmtTap0 + tap, 0.6f);
    }
    clearHost();
    for (int32_t tag : {kResetOnOffKick, kResetGainKick, kResetDelayKick, kResetDrvOnKick, kResetAmtKick})
        reportTag(tag, 0.0f);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        EXPECT_EQ(fx(kOnOffTap0 + tap), tap == 0 ? 1.0f : 0.0f) << tap;
        EXPECT_EQ(fx(kGainTap0 + tap), 0.5f) << tap;
        EXPECT_FALSE(ed().taps.gainTapKnobs[tap]->isDirty());
        EXPECT_EQ(fx(kDelayTimeTap0 + tap), 0.0f) << tap;
        EXPECT_EQ(ed().taps.delayTimeKnobs[tap]->getValue(), 0.0f);
        EXPECT_EQ(fx(kActiveDrv0 + tap), 0.0f) << tap;
        EXPECT_EQ(fx(kPrePostDrv0 + tap), 0.0f) << tap;
        // The feedback amounts go to their knobs' default, none.
        EXPECT_EQ(fx(kAmtTap0 + tap), 0.0f) << tap;
    }
    EXPECT_TRUE(automations().empty());
}

TEST_F(CommandTest, WidthResetStepsEachKnobThroughItsList) {
    ed().taps.widthTapKnobs[2]->nextListValue();  // one knob ahead of the others
    // The list starts on its first entry, so the first click takes the second.
    for (float expected : {0.5f, 0.875f, 0.125f, 0.5f}) {
        reportTag(kResetWidthKick, 0.0f);
        EXPECT_EQ(fx(kWidthTap0), expected);
        EXPECT_EQ(fx(kWidthTap7), expected);
    }
    EXPECT_EQ(fx(kWidthTap2), 0.875f);
}

TEST_F(CommandTest, LearnModeRunsNoCommandAndTheButtonTurnsLearnOn) {
    plainSet(kGainFB, 0.8f);
    plainSet(kGainTap0, 0.9f);
    effect->getMidiMap()->setEntry(30, kGainFB);
    clearHost();
    // The first report in learn mode ends learning; a kick button's release that follows does
    // nothing. A reset area reports once per click.
    for (int32_t tag : {kPanic, kMIDIResetVEK417, kResetGainKick}) {
        report(*ed().midi.midiLearnButton, 1.0f);
        ASSERT_EQ(fx(kMIDILearnVEK417), 1.0f);
        if (tag == kResetGainKick)
            reportTag(tag, 0.0f);
        else
            click(tag);
        EXPECT_EQ(fx(kMIDILearnVEK417), 0.0f) << tag;
    }
    EXPECT_EQ(fx(kGainFB), 0.8f);
    EXPECT_EQ(fx(kGainTap0), 0.9f);
    EXPECT_EQ(effect->findMidiCC(kGainFB), 30);
    EXPECT_TRUE(automations().empty());

    // With learn off the reset button clears the map.
    click(kMIDIResetVEK417);
    EXPECT_EQ(effect->findMidiCC(kGainFB), 128);
}

TEST_F(CommandTest, GraphButtonSwitchesTheViewAndPlacesTheGraphBars) {
    for (CDelayTimeVolume* bar : ed().graph.delayBars) bar->setDirty(false);
    report(*ed().graph.graphDelayButton, 1.0f);
    EXPECT_EQ(ed().graph.graphViewValue, 1.0f);
    for (CDelayTimeVolume* bar : ed().graph.delayBars) EXPECT_TRUE(bar->isDirty());
    report(*ed().graph.graphDelayButton, 0.0f);
    EXPECT_EQ(ed().graph.graphViewValue, 0.0f);
}

}  // namespace
