// The readouts on the open window: what showParameter writes on the value and hint lines and
// drives besides them (digit rows, the time-mode switch, the edit-row indicator), the about
// animation's two clocks, and the digit rows refreshed by the effect from another thread.
#include <gtest/gtest.h>

#include <string>

#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/gui_thread.h"
#include "tests/editor/display_fixture.h"

namespace {

using tapestrine::editor::DigitGlyphs;
using tapestrine::editor::kBlankGlyph;

constexpr int8_t B = kBlankGlyph;

class DisplayReadouts : public editortest::DisplayTest {
protected:
    void SetUp() override { openDisplay(); }

    // showParameter as the editor's own GUI-thread callers make it.
    void show(int32_t tag) {
        tapestrine::editor::GuiThreadScope gui;
        editor()->showParameter(tag);
    }
};

TEST_F(DisplayReadouts, AParameterShowsItsValueAndHintOnTheTwoLines) {
    effect->setParameter(kInputGain, 1.0f);
    show(kInputGain);
    // The value line's cells hold the characters; "." and ":" light the separators between them.
    EXPECT_EQ(valueLine(), "IN   +120 dB");
    EXPECT_EQ(hintLine(), "Master Input Gain                  ");

    show(kPanTap0Display);
    EXPECT_EQ(valueLine(), "TAP1100%100%");
    EXPECT_EQ(hintLine(), "Tap 1 Balance :    Left       Right");
}

TEST_F(DisplayReadouts, NoControlChangesNothingAndADisplayTagOnlyTheEditRow) {
    effect->setParameter(kOutputGain, 0.5f);
    show(kOutputGain);
    const std::string value = valueLine();
    const std::string hint = hintLine();
    editor()->rows.editRowIndicator->setValueFromHost(0.0f);
    editor()->rows.editRow = 7;

    show(-1);
    EXPECT_EQ(valueLine(), value);
    EXPECT_EQ(hintLine(), hint);
    EXPECT_EQ(editor()->rows.editRowIndicator->getValue(), 0.0f) << "-1 leaves even the edit row alone";

    show(kMeterL);
    EXPECT_EQ(valueLine(), value);
    EXPECT_EQ(hintLine(), hint);
    EXPECT_FLOAT_EQ(editor()->rows.editRowIndicator->getValue(), 0.7f);

    // A tag without a readout keeps both lines too, but re-synchronises the edit row.
    editor()->rows.editRowIndicator->setValueFromHost(0.0f);
    show(kResetOnOffKick);
    EXPECT_EQ(valueLine(), value);
    EXPECT_FLOAT_EQ(editor()->rows.editRowIndicator->getValue(), 0.7f);
}

TEST_F(DisplayReadouts, TempoNoteAndTimeModeReadoutsDriveTheirRowsAndSwitch) {
    effect->setParameter(kCurrentTempo, 0.28125f);
    show(kCurrentTempoDown);
    EXPECT_EQ(valueLine(), "    1200 BPM");
    EXPECT_EQ(tempoDigitsShown(), (DigitGlyphs{1, 2, 0, 0}));

    effect->setParameter(kCurrentNote, 0.6f);
    show(kCurrentNote);
    EXPECT_EQ(valueLine(), "NOTE     T16");
    EXPECT_EQ(noteDigitsShown(), (DigitGlyphs{B, tapestrine::editor::kTripletGlyph, 1, 6}));

    effect->setParameter(kTimeTempoSync, 0.5f);
    show(kTimeTempoSync);
    EXPECT_EQ(editor()->time.timeTempoSyncSwitch->getValue(), 0.5f);
    EXPECT_EQ(valueLine(), "TIME    NOTE");

    effect->setParameter(kFreqMod, 0.5f);
    show(kDenomMod);
    EXPECT_EQ(lfoRateDigitsShown(), (DigitGlyphs{B, 3, 0, 0}));
}

TEST_F(DisplayReadouts, TheAboutAnimationStepsEachLineByItsOwnClock) {
    show(kAbout);
    const std::string banner = valueLine();
    const std::string about = hintLine();
    // 60 ms apart is not enough for either; 61 moves the about text only.
    clock.advance(60);
    show(kAbout);
    EXPECT_EQ(valueLine(), banner);
    EXPECT_EQ(hintLine(), about);
    clock.advance(1);
    show(kAbout);
    EXPECT_EQ(valueLine(), banner);
    EXPECT_EQ(hintLine().substr(0, 34), about.substr(1));
    // Exactly 300 ms after the banner's step it stays; one more and it moves one cell left.
    clock.advance(239);
    show(kAbout);
    EXPECT_EQ(valueLine(), banner);
    clock.advance(1);
    show(kAbout);
    EXPECT_EQ(valueLine().substr(0, 11), banner.substr(1));
}

TEST_F(DisplayReadouts, TheAboutAnimationGoesOnWhereItStopped) {
    show(kAbout);
    const std::string first = valueLine();
    show(kInputGain);
    clock.advance(5000);
    show(kAbout);
    EXPECT_EQ(valueLine().substr(0, 11), first.substr(1));
}

TEST_F(DisplayReadouts, TheEffectsRefreshesFromAnotherThreadReachTheRowsAtTheNextIdle) {
    // The LFO follows the tempo: a new numerator makes the effect recompute the rate and ask for
    // the refresh, which is posted here (no GUI scope) and shown by the idle.
    effect->setParameter(kSyncMod, 1.0f);
    effect->setParameter(kNumMod, 0.75f);
    const float rate = effect->getParameterInternal(kFreqMod);
    ASSERT_EQ(rate, effect->getParameterInternal(kFreqModProcess));
    host.clear();
    idle();
    EXPECT_EQ(editor()->globals.freqModKnob->getValue(), rate);
    EXPECT_EQ(lfoRateDigitsShown(), tapestrine::editor::lfoRateGlyphs(rate));
    EXPECT_TRUE(host.callsOf(audioMasterAutomate).empty()) << "no edit reached the effect from the knob";

    // A tempo set under tempo sync.
    effect->setParameter(kTimeTempoSync, 1.0f);
    effect->setParameter(kCurrentTempo, 0.5f);
    idle();
    EXPECT_EQ(tempoDigitsShown(), tapestrine::editor::tempoGlyphs(effect->getParameterInternal(kCurrentTempo)));
}

}  // namespace
