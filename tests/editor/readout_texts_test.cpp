// The LCD readouts' texts through a real effect: values are set through the effect's own
// parameter handling and read back as it holds them, so each case checks the text the user sees
// for what the effect made of a value (quantised switches, width side gains, note units).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "editor/digit_glyphs.h"
#include "editor/readout_texts.h"
#include "tests/editor/editor_window_fixture.h"

using tapestrine::editor::composeReadout;
using tapestrine::editor::Readout;
using tapestrine::editor::ReadoutState;

namespace {

// Default editor state for readout(): a zoom of 5 and edit row 3, both inside their tables. The
// test on blank value lines shows what happens to values outside them.
constexpr ReadoutState kState{5, 3};

// One host parameter, set by index to a normalised value before the tag is read. A case applies
// its settings in the order listed.
struct Setting {
    int32_t index;
    float value;
};

// One expectation. A null value expects the value line kept. Otherwise `line` names the form the
// value line must take: Cells for the letter-spaced texts, Text for everything else.
struct ReadoutCase {
    const char* what;
    std::vector<Setting> settings;
    int32_t tag;
    const char* value;  // nullptr: the value line is kept
    const char* hint;   // nullptr: the hint line is kept
    Readout::Line line = Readout::Line::Text;
};

class ReadoutTexts : public editortest::EditorTest {
protected:
    // Sets a 48 kHz sample rate and switches the effect on through its dispatcher, as a host
    // would, before any case sets a parameter.
    void SetUp() override {
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    }

    // All but the last byte of valueText is filled with 'x' first. A text that composeReadout does
    // not write in full then shows up as x's, instead of passing as empty by chance.
    Readout readout(int32_t tag, ReadoutState state = kState) {
        Readout out;
        std::memset(out.valueText, 'x', sizeof out.valueText - 1);
        composeReadout(*effect, tag, state, out);
        return out;
    }

    // Settings go through setParameter, so the case checks what the effect made of them, not the
    // raw number. The hint must be present exactly when one is expected, and SCOPED_TRACE names
    // the failing case.
    void check(const ReadoutCase& c) {
        SCOPED_TRACE(c.what);
        for (const Setting& s : c.settings) effect->setParameter(s.index, s.value);
        const Readout out = readout(c.tag);
        if (c.value) {
            EXPECT_EQ(out.value, c.line);
            EXPECT_EQ(std::string(out.valueText), c.value);
        } else {
            EXPECT_EQ(out.value, Readout::Line::Keep);
        }
        EXPECT_EQ(out.hasHint, c.hint != nullptr);
        if (c.hint) {
            EXPECT_EQ(std::string(out.hint), c.hint);
        }
    }
};

TEST_F(ReadoutTexts, GlobalParametersAsTheEffectHoldsThem) {
    // The tag read need not be the index set: kCurrentTempoUp and kTapPad both read the tempo.
    // With tempo spanning 30..350 BPM, 0.28125 gives 30 + 0.28125 × 320 = 120. A mix of 0.333
    // shows 66%:33%, so the two shares total 99 rather than 100. kModeFB takes raw 0, 1 and 2.
    // Cases without settings read only the editor state in kState.
    const ReadoutCase cases[] = {
        {"gain floor", {{kInputGain, 0.0f}}, kInputGain, "IN:  -100.0 dB", "Master Input Gain                  "},
        {"unity gain", {{kInputGain, 0.5f}}, kInputGain, "IN:    +0.0 dB", "Master Input Gain                  "},
        {"gain top", {{kInputGain, 1.0f}}, kInputGain, "IN:   +12.0 dB", "Master Input Gain                  "},
        {"shares add up to 99",
         {{kOutputMix, 0.333f}},
         kOutputMix,
         "MIX:  66%: 33%",
         "Master Mix :        Dry         Wet"},
        {"default tempo",
         {{kTapTempoPad, 0.0f}, {kCurrentTempo, 0.28125f}},
         kCurrentTempo,
         "    120.0 BPM",
         "Current Tempo from Host Application"},
        {"slowest tempo, pad in tempo mode",
         {{kTapTempoPad, 1.0f}, {kCurrentTempo, 0.0f}},
         kCurrentTempoUp,
         "     30.0 BPM",
         "Current Tempo                      "},
        {"fastest tempo on the pad",
         {{kTapTempoPad, 1.0f}, {kCurrentTempo, 1.0f}},
         kTapPad,
         "    350.0 BPM",
         "Tap Pad Mode: Set Tempo            "},
        {"slowest LFO", {{kFreqMod, 0.0f}}, kFreqMod, "LFO:   0.01 Hz", "LFO Frequency                      "},
        {"fastest LFO", {{kFreqMod, 1.0f}}, kFreqMod, "LFO:  15.00 Hz", "LFO Frequency                      "},
        {"LFO moved off the synced rate",
         {{kFreqMod, 0.5f}},
         kNumMod,
         "NOTE Disable",
         "LFO Freq  3.00 Hz in Note Mode      "},
        {"LFO phase", {{kPhaseMod, 1.0f}}, kPhaseMod, "LFO:   +90.0 ?", "LFO Phase                          "},
        {"follower of tap 3",
         {{kSourceMod, 3.0f / 9.0f}},
         kSourceMod,
         "EF:  IN TAP 3",
         "EF Signal Source                  "},
        {"follower of the output",
         {{kSourceMod, 1.0f}},
         kSourceMod,
         "EF:MASTER OUT",
         "EF Signal Source                  "},
        {"follower speed", {{kSpeedMod, 1.0f}}, kSpeedMod, "EF:  1000.0 ms", "EF Attack/Release Time             "},
        {"time mode", {{kTimeTempoSync, 0.0f}}, kTimeTempoSync, "TIME:    TIME", "Delay Setup Mode :      miliseconds"},
        {"note mode", {{kTimeTempoSync, 0.5f}}, kTimeTempoSync, "TIME:    NOTE", "Delay Setup Mode :             Note"},
        {"sync mode", {{kTimeTempoSync, 1.0f}}, kTimeTempoSync, "TIME:    SYNC", "Delay Setup Mode: Note + Tempo Sync"},
        {"quantize note",
         {{kCurrentNote, 0.6f}},
         kCurrentNoteDown,
         "NOTE:     T.16",
         "Delay Time Quantize Type           "},
        {"reverb off below the middle",
         {{kActiveRev, 0.4f}},
         kActiveRev,
         "REVERB:   OFF",
         "Reverb Main On/Off                 "},
        {"feedback filter type",
         {{kTypeFilterFB, 0.6f}},
         kTypeFilterFB,
         "FB:    BiQLPF",
         "Feedback Filter Type               "},
        {"feedback cut-off",
         {{kCutFilterFB, 1.0f}},
         kCutFilterFB,
         "FB:  20000 Hz",
         "Feedback Filter Frequency          "},
        {"feedback source, LFO first",
         {{kSourceFilterFB, 0.0f}},
         kSourceFilterFB,
         "FB:  100%:  0%",
         "Feedback Mod Source :LFO         EF"},
        {"feedback depth",
         {{kDepthFilterFB, 0.0f}},
         kDepthFilterFB,
         "FB:   -100.0 %",
         "Feedback Modulation Depth          "},
        {"MULTITAP",
         {{kModeFB, 1.0f}},
         kModeFB,
         "        M U L T I T A B",
         "Feedback Mode                      ",
         Readout::Line::Cells},
        {"MULTIFB",
         {{kModeFB, 2.0f}},
         kModeFB,
         "          M U L T I F B",
         "Feedback Mode                      ",
         Readout::Line::Cells},
        {"TAPESTRINE",
         {{kModeFB, 0.0f}},
         kModeFB,
         "    T A P E S T R I N E",
         "Feedback Mode                      ",
         Readout::Line::Cells},
        {"no feedback tap in MULTITAP",
         {{kModeFB, 1.0f}, {kSelectFB, 0.5f}},
         kSelectFB,
         "T A P   -   t o   F B",
         "Feedback Tap Select                ",
         Readout::Line::Cells},
        {"feedback tap 3",
         {{kModeFB, 0.0f}, {kSelectFB, 0.375f}},
         kSelectFB,
         "T A P   3   t o   F B",
         "Feedback Tap Select                ",
         Readout::Line::Cells},
        {"meter compare", {{kMeterMode, 1.0f}}, kMeterMode, "METER:COMPARE", "Meter Mode                         "},
        {"edit row from the editor", {}, kLCD_Right, "    FLT FREQ", "Select Edit Parameter              "},
        {"zoom from the editor", {}, kZoomDelayMinus, "TIME: 8000 ms", "Delay Range                       "},
        {"MIDI learn button", {}, kMIDILearnVEK417, "MIDI LEARN", "MIDI CC  easy learn                 "},
        {"panic", {}, kPanic, "<<<PANIC>>>", "Feedback overload PANIC !!!        "},
    };
    // All cases share one effect, so earlier settings stay in place. Each case sets every
    // parameter its text depends on.
    for (const ReadoutCase& c : cases) check(c);
}

TEST_F(ReadoutTexts, TapParametersAndTheTagsThatStandForThem) {
    // Width runs −200% at 0, −STEREO at 0.125, MONO at 0.5, +STEREO at 0.875 and +200% at 1. It is
    // linear between these points, so 0.25 gives −100 + (0.125 / 0.375) × 100 = −66.7%. A cut-off
    // of 0.5 gives 632 Hz, the geometric middle of 20 and 20000. The Display tags read their tap's
    // own parameter.
    const ReadoutCase cases[] = {
        {"cut-off floor", {{kCutFilter0, 0.0f}}, kCutFilter0, "TAP1:   20 Hz", "Tap 1 Filter Frequency             "},
        {"cut-off top", {{kCutFilter0, 1.0f}}, kCutFilter0, "TAP1:20000 Hz", "Tap 1 Filter Frequency             "},
        {"cut-off middle", {{kCutFilter0, 0.5f}}, kCutFilter0, "TAP1:  632 Hz", "Tap 1 Filter Frequency             "},
        {"widest negative", {{kWidthTap0, 0.0f}}, kWidthTap0, "TAP1: -200.0 %", "Tap 1 Stereo Width                 "},
        {"reversed stereo", {{kWidthTap0, 0.125f}}, kWidthTap0, "TAP1: -STEREO", "Tap 1 Stereo Width                 "},
        {"mono", {{kWidthTap0, 0.5f}}, kWidthTap0, "TAP1:    MONO", "Tap 1 Stereo Width                 "},
        {"stereo", {{kWidthTap0, 0.875f}}, kWidthTap0, "TAP1: +STEREO", "Tap 1 Stereo Width                 "},
        {"widest positive", {{kWidthTap0, 1.0f}}, kWidthTap0, "TAP1: +200.0 %", "Tap 1 Stereo Width                 "},
        {"between the landmarks",
         {{kWidthTap0, 0.25f}},
         kWidthTap0,
         "TAP1:  -66.7 %",
         "Tap 1 Stereo Width                 "},
        {"balance left", {{kPanTap0, 0.0f}}, kPanTap0, "TAP1:100%:  0%", "Tap 1 Balance :    Left       Right"},
        {"balance centre", {{kPanTap0, 0.5f}}, kPanTap0, "TAP1:100%:100%", "Tap 1 Balance :    Left       Right"},
        {"balance three quarters",
         {{kPanTap0, 0.75f}},
         kPanTap0,
         "TAP1: 51%:100%",
         "Tap 1 Balance :    Left       Right"},
        {"balance right", {{kPanTap0, 1.0f}}, kPanTap0, "TAP1:  0%:100%", "Tap 1 Balance :    Left       Right"},
        {"modulation source, LFO first",
         {{kSourceFilter0, 0.0f}},
         kSourceFilter0,
         "TAP1:100%:  0%",
         "Tap 1 Mod Source :  LFO          EF"},
        {"tap gain without its number",
         {{kGainTap3, 1.0f}},
         kGainTap3,
         "OUT:  +12.0 dB",
         "Tap 4 Input Gain                   "},
        {"the gain bar of tap 4 reads tap 4's gain",
         {{kGainTap3, 1.0f}},
         kGainTap3Display,
         "OUT:  +12.0 dB",
         "Tap 4 Input Gain                   "},
        {"the reverb bar of tap 8",
         {{kDryWetRev7, 0.25f}},
         kDryWetRev7Display,
         "TAP8: 75%: 25%",
         "Tap 8 Reverb Mix :  Dry         Wet"},
        {"the drive bar of tap 2",
         {{kSaturationDrv1, 0.5f}},
         kSaturationDrv1Display,
         "TAP2:  50.00 %",
         "Tap 2 Saturation Drive             "},
        {"filter gain", {{kGainFilter4, 0.0f}}, kGainFilter4, "TAP5: -18.0 dB", "Tap 5 Filter Gain                 "},
        {"filter type", {{kTypeFilter6, 1.0f}}, kTypeFilter6, "TAP7:    HSHC", "Tap 7 Filter Type                  "},
        {"pre filter", {{kPrePostDrv2, 1.0f}}, kPrePostDrv2, " PRE FILTER3", "Tap 3 Saturation Insert            "},
        {"send to feedback", {{kTapToFB5, 0.0f}}, kTapToFB5, "TAP6:->FB: OFF", "Send Tap 6 to Feedback             "},
        {"link", {{kLinkTap7, 1.0f}}, kLinkTap7, "LINK 8:    ON", "Tap 8 Parameter Link               "},
    };
    for (const ReadoutCase& c : cases) check(c);
}

TEST_F(ReadoutTexts, DelayTimesInMillisecondsOrNoteUnits) {
    // Tap 2 is index 1. In time mode it is set to 0, and then 250 presses of its Up stepper give
    // 250 ms.
    effect->setParameter(kTimeTempoSync, 0.0f);
    effect->setParameter(kDelayTimeTap1, 0.0f);
    for (int step = 0; step < 250; ++step) effect->setParameter(kDelayTimeTap1Up, 1.0f);
    // This case has no settings of its own; it reads what the preceding lines set.
    const ReadoutCase timeMode{
        "250 ms on tap 2", {}, kDelayTimeTap1, "DEL2:  250 ms", "Tap 2 Delay Time:                ms"};
    check(timeMode);
    // The steppers of tap 2 read the tap itself.
    check({"its Down stepper", {}, kDelayTimeTap1Down, "DEL2:  250 ms", "Tap 2 Delay Time:                ms"});
    check({"its Up stepper", {}, kDelayTimeTap1Up, "DEL2:  250 ms", "Tap 2 Delay Time:                ms"});

    // Three units of the note T.16 in the NOTE mode.
    effect->setParameter(kTimeTempoSync, 0.5f);
    // 0.6 selects the same quantise note as the "quantize note" case, shown as T.16.
    effect->setParameter(kCurrentNote, 0.6f);
    effect->setParameter(kDelayTimeTap1, 0.0f);
    // In NOTE mode each Up press adds one note unit instead of milliseconds.
    for (int step = 0; step < 3; ++step) effect->setParameter(kDelayTimeTap1Up, 1.0f);
    // Stops here if the three presses did not give three units, since the text check below would
    // then test the wrong value.
    ASSERT_EQ(effect->getParameterInternal(kDelayTimeTap1Proces_note), 3.0f);
    // The count of units is shown together with the note name.
    check({"three triplet sixteenths", {}, kDelayTimeTap1, "DEL2:   3: T.16", "Tap 2 Delay Time: Value        Note"});
}

TEST_F(ReadoutTexts, EditorStateOutsideItsTablesBlanksTheValueLine) {
    // The zoom before the editor has read it (19), an edit row past the last: blank, hint as usual.
    const Readout zoom = readout(kZoomDelay, {19, 0});
    EXPECT_EQ(zoom.value, Readout::Line::Text);
    EXPECT_STREQ(zoom.valueText, "");
    EXPECT_STREQ(zoom.hint, "Delay Range                       ");
    // Edit row 11 is one past the last, so the edit-row text is blank too.
    const Readout row = readout(kLCDSelectEdit, {0, 11});
    EXPECT_STREQ(row.valueText, "");
    EXPECT_STREQ(row.hint, "Select Edit Parameter              ");
    // A negative zoom blanks the line for the zoom's Plus stepper as well.
    EXPECT_STREQ(readout(kZoomDelayPlus, {-1, 0}).valueText, "");
}

TEST_F(ReadoutTexts, TagsWithoutAReadoutKeepBothLines) {
    // This mixes out-of-range tags (−1, 359, 429, kNumParams) with named tags that have no
    // readout. Every one must leave both LCD lines as they are.
    for (int32_t tag : {-1, int32_t(kSyncMod), int32_t(kNumParams), int32_t(kEndMIDIparameters),
                        int32_t(kResetOnOffKick), int32_t(kResetRevKick), int32_t(kAbout), 359, 429}) {
        const Readout out = readout(tag);
        EXPECT_EQ(out.value, Readout::Line::Keep) << tag;
        EXPECT_FALSE(out.hasHint) << tag;
    }
}

// Character cells a text takes on the value line: '.', ':' and ';' after a character light the
// separator behind it instead.
int valueCells(const char* text) {
    // Example: "TAP1:  632 Hz" has 13 characters. The ':' after '1' lights a separator and takes
    // no cell, so the text takes 12.
    int cells = 0;
    for (const char* c = text; *c; ++c) {
        // A separator as the first character has nothing before it to attach to, so it takes a
        // cell of its own.
        const bool separator = (*c == '.' || *c == ':' || *c == ';') && c != text;
        cells += separator ? 0 : 1;
    }
    return cells;
}

TEST_F(ReadoutTexts, EveryReadoutFitsTheLcdAtTheEndsAndTheMiddleOfEveryParameter) {
    // Each host parameter at 0, 0.5 and 1 (ModeFB 0..2), then every tag 0..357 is shown: the value
    // line holds 12 character cells (23 raw cells), the hint line 35 columns and a tap digit.
    for (float v : {0.0f, 0.5f, 1.0f}) {
        // Every parameter is set to the same value. kModeFB is doubled so that it, too, reaches
        // its 0, 1 and 2.
        for (int32_t index = 0; index < kNumParams; ++index)
            effect->setParameter(index, index == kModeFB ? v * 2.0f : v);
        for (int8_t row = 0; row <= 10; ++row) {
            for (int32_t tag = 0; tag < kAbout; ++tag) {
                // Pairs each edit row 0..10 with zoom row + 8, so one loop walks both editor
                // tables without nesting them.
                const Readout out = readout(tag, {int8_t(row + 8), row});
                SCOPED_TRACE(testing::Message() << "tag " << tag << " at " << v << ": " << out.valueText);
                if (out.value == Readout::Line::Text) {
                    // The value line has 12 character cells, counted with separators folded into
                    // the cell before them.
                    EXPECT_LE(valueCells(out.valueText), 12);
                    // A parameter's value in range always has a text.
                    if (tag < kNumParams) {
                        EXPECT_STRNE(out.valueText, "");
                    }
                }
                if (out.value == Readout::Line::Cells) {
                    // Cells texts are laid out one raw cell per character, 23 at most.
                    EXPECT_LE(std::strlen(out.valueText), 23u);
                }
                if (out.hasHint) {
                    // 36 is the 35 hint columns plus the tap digit.
                    EXPECT_LE(std::strlen(out.hint), 36u);
                }
            }
        }
    }
}

}  // namespace
