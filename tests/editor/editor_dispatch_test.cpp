// A control's change turned into the effect's operations: which tags reach the effect at all,
// MIDI learn (the first change binds, the control springs back, the rest of the drag edits), and
// the global controls whose edit is more than an automated change: the tempo in SYNC mode, the
// zoom button, the modulation-rate steppers, the linked feedback pans, the feedback mode's raw
// value and the pad-mode switch in the middle of a tap sequence.
#include <gtest/gtest.h>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/new_frame.h"
#include "editor/gui_thread.h"
#include "effect/midi_cc_map.h"
#include "resources/image_ids.h"
#include "tests/editor/editor_edit_fixture.h"

namespace {

using edittest::Automations;
using edittest::EditTest;

class DispatchTest : public EditTest {
protected:
    DispatchTest() { resumeAt44100(); }
    void learnOn() {
        reportTag(kMIDILearnVEK417, 1.0f);
        ASSERT_NE(fx(kMIDILearnVEK417), 0.0f);
        clearHost();
    }
};

TEST_F(DispatchTest, PresetRowAndDisplayTagsReachNoEffectOperation) {
    NewFrame* window = ed().newFrame();
    window->setLastTouchedTag(kGainTap0);
    reportTag(kPresetNameTag + 3, 1.0f);
    EXPECT_EQ(window->getLastTouchedTag(), kPresetNameTag + 3);
    // The display tags below the preset row are not even recorded as touched.
    for (int32_t tag : {int32_t(kAbout), kPresetNameTag - 1}) reportTag(tag, 1.0f);
    EXPECT_EQ(window->getLastTouchedTag(), kPresetNameTag + 3);
    EXPECT_TRUE(automations().empty());
}

TEST_F(DispatchTest, LearnBindsTheHeardControllerAndTheKnobSpringsBack) {
    const float before = fx(kInputGain);
    learnOn();
    sendControlChange(20, 64);
    report(*ed().globals.inputGainKnob, 0.9f);
    EXPECT_EQ(fx(kInputGain), before);
    EXPECT_EQ(ed().globals.inputGainKnob->getValue(), before);
    EXPECT_EQ(effect->findMidiCC(kInputGain), 20);
    EXPECT_EQ(fx(kMIDILearnVEK417), 0.0f);
    EXPECT_EQ(ed().midi.midiLearnButton->getValue(), 0.0f);
    EXPECT_TRUE(automations().empty());
    // Learning ended with the first change: the rest of the drag edits.
    report(*ed().globals.inputGainKnob, 0.8f);
    EXPECT_EQ(automations(), (Automations{{kInputGain, 0.8f}}));
}

TEST_F(DispatchTest, LearnWithNothingHeardBindsNothingAndStillEnds) {
    learnOn();
    report(*ed().globals.outputGainKnob, 0.9f);
    EXPECT_EQ(effect->findMidiCC(kOutputGain), 128);
    EXPECT_EQ(fx(kMIDILearnVEK417), 0.0f);
    EXPECT_TRUE(automations().empty());
}

TEST_F(DispatchTest, LearnOnTheRateSteppersBindsTheRateAndTheGraphButtonKeepsItsView) {
    learnOn();
    sendControlChange(21, 1);
    const float num = fx(kNumMod);
    report(*ed().globals.numModButton, 1.0f);
    EXPECT_EQ(effect->findMidiCC(kFreqMod), 21);
    EXPECT_EQ(fx(kNumMod), num);

    learnOn();
    report(*ed().graph.graphDelayButton, 1.0f);
    EXPECT_EQ(ed().graph.graphViewValue, 0.0f);
    EXPECT_EQ(ed().graph.graphDelayButton->getValue(), 0.0f);
    EXPECT_EQ(fx(kMIDILearnVEK417), 0.0f);
}

TEST_F(DispatchTest, TempoKnobInSyncModeReturnsToTheEffectsTempo) {
    hostSets(kTimeTempoSync, 1.0f);
    idle();
    clearHost();
    const float tempo = fx(kCurrentTempo);
    report(*ed().time.currentTempoKnob, 0.9f);
    EXPECT_EQ(fx(kCurrentTempo), tempo);
    EXPECT_EQ(ed().time.currentTempoKnob->getValue(), tempo);
    EXPECT_TRUE(automations().empty());

    hostSets(kTimeTempoSync, 0.0f);
    idle();
    clearHost();
    report(*ed().time.currentTempoKnob, 0.25f);
    EXPECT_EQ(automations(), (Automations{{kCurrentTempo, 0.25f}}));
}

TEST_F(DispatchTest, ZoomButtonShowsTheWholeBufferWithoutTellingTheHost) {
    struct Case {
        float mode;
        float expected;
    };
    // NOTE mode at 120 BPM and 44100 Hz: four bars fill the 8 s buffer, so four bars are shown.
    for (const Case& c : {Case{0.0f, 5.0f}, Case{0.5f, 10.0f}}) {
        hostSets(kTimeTempoSync, c.mode);
        hostSets(kCurrentTempo, (120.0f - 30.0f) / 320.0f);
        hostSets(kZoomDelay, 0.0f);
        idle();
        clearHost();
        reportTag(kZoomDelay, 0.0f);
        EXPECT_EQ(fx(kZoomDelay), c.expected) << c.mode;
        EXPECT_EQ(ed().graph.zoomIndex, int8_t(c.expected)) << c.mode;
        EXPECT_TRUE(automations().empty());
    }
    EXPECT_EQ(ed().graph.zoomBars, 4);
}

TEST_F(DispatchTest, RateSteppersWalkARingOnThePress) {
    struct Case {
        int32_t tag;
        float start;
        float value;
        int32_t buttons;
        float expected;
    };
    const Case cases[] = {
        {kNumMod, 1.0f, 1.0f, kLButton, 0.0f},                       // past the top: round to 0
        {kNumMod, 0.0f, 1.0f, kLButton | kControl, 1.0f},            // down below 0: round to 1
        {kNumMod, 0.0f, 1.0f, kLButton | kControl | kShift, 0.25f},  // an extra key: a plain step up
        {kNumMod, 0.5f, 0.0f, kLButton, 0.5f},                       // the release sends nothing
        {kDenomMod, 11.0f / 12.0f, 1.0f, kLButton, 1.0f},
    };
    for (const Case& c : cases) {
        plainSet(c.tag, c.start);
        plainSet(kSyncMod, 0.0f);
        clearHost();
        reportTag(c.tag, c.value, c.buttons);
        EXPECT_FLOAT_EQ(fx(c.tag), c.expected) << c.tag << " from " << c.start << " buttons " << c.buttons;
        EXPECT_EQ(fx(kSyncMod), c.value != 0.0f ? 1.0f : 0.0f);
        EXPECT_TRUE(automations().empty());
    }
    plainSet(kDenomMod, 0.0f);
    for (int press = 0; press < 13; ++press) reportTag(kDenomMod, 1.0f);
    EXPECT_EQ(fx(kDenomMod), 0.0f);
}

TEST_F(DispatchTest, LinkedFeedbackPansMoveTogetherWithinTheirRange) {
    struct Case {
        float link;
        float panL;
        float expectedR;
    };
    for (const Case& c : {Case{1.0f, 0.9f, 0.5f}, Case{1.0f, 0.1f, 0.0f}, Case{0.0f, 0.9f, 0.3f}}) {
        plainSet(kLinkPanFB, c.link);
        plainSet(kPanRFB, 0.3f);
        plainSet(kPanLFB, 0.7f);
        clearHost();
        report(*ed().globals.panLFBKnob, c.panL);
        EXPECT_FLOAT_EQ(fx(kPanLFB), c.panL);
        EXPECT_NEAR(fx(kPanRFB), c.expectedR, 1e-6f) << c.link << " " << c.panL;
        EXPECT_EQ(automations().size(), c.link != 0.0f ? 2u : 1u);
    }
}

TEST_F(DispatchTest, FeedbackModeReachesTheHostAsItsRawValue) {
    reportTag(kModeFB, 2.0f);
    EXPECT_EQ(fx(kModeFB), 2.0f);
    EXPECT_EQ(automations(), (Automations{{kModeFB, 2.0f}}));
}

TEST_F(DispatchTest, PadModeSwitchRestartsTheTapSequence) {
    {
        tapestrine::editor::GuiThreadScope gui;
        ed().setParameter(kTapPad, 1.0f);
        ed().setParameter(kTapPad, 0.0f);
    }
    ASSERT_EQ(ed().pad.tapCount, 1);
    ASSERT_EQ(markerOf(ed().globals.tapPadButton).image, tapestrine::resources::kImageTapPadLit);
    report(*ed().globals.tapTempoPadSwitch, 1.0f);
    EXPECT_EQ(ed().pad.tapCount, 0);
    EXPECT_EQ(ed().pad.tapFirstTime, 0u);
    EXPECT_FALSE(ed().pad.delayTapActive);
    EXPECT_FALSE(ed().pad.tempoTapActive);
    EXPECT_EQ(markerOf(ed().globals.tapPadButton).image, tapestrine::resources::kImageTapPad);
    EXPECT_EQ(automations(), (Automations{{kTapTempoPad, 1.0f}}));
}

}  // namespace
