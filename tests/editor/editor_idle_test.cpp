// The editor's idle pass on the open window, driven by the manual clock: the hover readout and
// its refresh, the quiet time after a MIDI-driven change, the MIDI learn readout, open filter
// lists, the end of a tap sequence, the level meters with their clip lamps, the MIDI lamp and the
// values that change outside the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_selector.h"
#include "controls/new_frame.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "effect/dsp/level_stage.h"
#include "platform/gui/cbitmap.h"
#include "resources/image_ids.h"
#include "tests/editor/display_fixture.h"

namespace {

class EditorIdle : public editortest::DisplayTest {
protected:
    void SetUp() override { openForIdlePasses(); }
    void hover(int32_t tag) { ed().hoveredTag = tag; }
    // As the learn button turns it on or off.
    void learn(bool on) { effect->setParameter(kMIDILearnVEK417, on ? 1.0f : 0.0f); }
};

TEST_F(EditorIdle, TheHoveredControlsReadoutStaysLiveAndEmptySpaceFreezesIt) {
    // Right after open, over no control: the about display runs.
    EXPECT_EQ(ed().readouts.shownTag, kAbout);
    const std::string about = valueLine();
    idleAfter(301);
    EXPECT_EQ(valueLine().substr(0, 11), about.substr(1));

    // A knob: its readout on entry, refreshed in every pass as the value changes elsewhere.
    effect->setParameter(kOutputGain, 0.5f);
    hover(kOutputGain);
    idleAfter(10);
    EXPECT_EQ(valueLine(), "OUT   +00 dB");
    EXPECT_EQ(hintLine(), "Master Output Gain                 ");
    effect->setParameter(kOutputGain, 1.0f);
    idleAfter(10);
    EXPECT_EQ(valueLine(), "OUT  +120 dB");

    // A meter (a display tag above the about display) leaves the knob's readout running.
    hover(kMeterL);
    effect->setParameter(kOutputGain, 0.0f);
    idleAfter(10);
    EXPECT_EQ(ed().readouts.shownTag, kOutputGain);
    EXPECT_EQ(valueLine(), "OUT -1000 dB");

    // Empty space: the lines keep their last text and are no longer refreshed.
    hover(-1);
    idleAfter(10);
    EXPECT_EQ(ed().readouts.shownTag, -1);
    effect->setParameter(kOutputGain, 0.5f);
    idleAfter(1000);
    EXPECT_EQ(valueLine(), "OUT -1000 dB");

    // The logo brings the about display back, and it keeps running once the mouse has left it.
    hover(kAbout);
    idleAfter(10);
    hover(-1);
    const std::string banner = valueLine();
    idleAfter(301);
    EXPECT_EQ(ed().readouts.shownTag, kAbout);
    EXPECT_EQ(valueLine().substr(0, 11), banner.substr(1));
}

TEST_F(EditorIdle, AMidiDrivenChangeKeepsTheReadoutQuietForTwoSeconds) {
    hover(kInputGain);
    idleAfter(10);
    EXPECT_EQ(ed().readouts.shownTag, kInputGain);
    effect->setParameter(kInputGain, 1.0f);
    ed().markMidiChange();  // as the effect's MIDI handler does after the change
    const std::string shown = valueLine();

    hover(kOutputMix);
    idleAfter(2000);
    EXPECT_EQ(ed().readouts.shownTag, kInputGain) << "no hover change";
    EXPECT_EQ(valueLine(), shown) << "no refresh";
    idleAfter(1);
    EXPECT_EQ(ed().readouts.shownTag, kOutputMix);
    EXPECT_EQ(hintLine(), "Master Mix :        Dry         Wet");
}

TEST_F(EditorIdle, WhileLearningTheHoverShowsMidiAssignmentsWithoutRefresh) {
    effect->getMidiMap()->setEntry(7, kGainTap3);
    learn(true);
    hover(kGainTap3Display);  // the edit-row bar of tap 4 in row 0
    idleAfter(10);
    EXPECT_EQ(valueLine(), "MIDI CC#   7");
    EXPECT_EQ(hintLine(), "MIDI ControlChange is Assigned     ");
    hover(kGainTap3);
    idleAfter(10);
    EXPECT_EQ(valueLine(), "MIDI CC#   7");

    hover(-1);
    idleAfter(10);
    EXPECT_EQ(valueLine(), "MIDI Disable");
    EXPECT_EQ(hintLine(), "MIDI Impossible for This Control   ");

    // No refresh while learning: the shown tag's value readout does not come back.
    idleAfter(500);
    EXPECT_EQ(valueLine(), "MIDI Disable");
}

TEST_F(EditorIdle, AnOpenFilterListClosesOnceTheMouseLeavesItAndAClickOrAnotherControlComes) {
    CVEK417LoopSelectorWithList* selector = ed().taps.filterTypeSelectors[2];
    const CCoord closedWidth = selector->getViewSize().getWidth();
    auto isOpen = [&] { return selector->getViewSize().getWidth() > closedWidth; };
    click(selector);
    ASSERT_TRUE(isOpen());
    ASSERT_EQ(ed().newFrame()->getLastTouchedTag(), kTypeFilter2);

    // Over the list, and elsewhere with no button down while it is the last touched control.
    const CRect open = selector->getViewSize();
    moveMouse(open.left + 40, open.top + 5);
    idle();
    EXPECT_TRUE(isOpen());
    moveMouse(700, 20);
    idle();
    EXPECT_TRUE(isOpen());
    // A button down outside it closes it.
    moveMouse(700, 20, kLButton);
    idle();
    EXPECT_FALSE(isOpen());

    // Another control touched since: the first pass with the mouse outside closes it.
    moveMouse(700, 20);
    click(selector);
    ASSERT_TRUE(isOpen());
    ed().newFrame()->setLastTouchedTag(kInputGain);
    moveMouse(selector->getViewSize().left + 2, selector->getViewSize().top + 2);
    idle();
    EXPECT_TRUE(isOpen()) << "the mouse is still over it";
    moveMouse(700, 20);
    idle();
    EXPECT_FALSE(isOpen());
}

TEST_F(EditorIdle, TapSequencesEndByTimeOrCountAndThePadReturnsToRest) {
    CBitmap* lit = new CBitmap(tapestrine::resources::kImageTapPadLit);
    auto startSequence = [&](bool tempo, uint8_t count) {
        ed().globals.tapPadButton->setBackground(lit);
        ed().pad.tempoTapActive = tempo;
        ed().pad.delayTapActive = !tempo;
        ed().pad.tapTime = clock.tickCountMs();
        ed().pad.tapFirstTime = clock.tickCountMs();
        ed().pad.tapCount = count;
    };
    auto ended = [&] {
        return !ed().pad.tempoTapActive && !ed().pad.delayTapActive && ed().pad.tapCount == 0 &&
               ed().pad.tapTime == 0 &&
               ed().globals.tapPadButton->getBackground()->getResourceId() == tapestrine::resources::kImageTapPad;
    };
    struct Case {
        const char* what;
        bool tempo;
        uint8_t count;
        uint32_t runsFor;  // the sequence is still running after this many ms, and ends 1 ms later
    } cases[] = {
        {"tempo taps, latest tap", true, 4, 2000},
        {"delay taps, first tap", false, 3, 8000},
        {"a ninth delay tap", false, 9, 0},
        {"the 129th tempo tap", true, 129, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSequence(c.tempo, c.count);
        if (c.runsFor > 0) {
            idleAfter(c.runsFor);
            EXPECT_FALSE(ended());
            idleAfter(1);
        } else {
            idle();
        }
        EXPECT_TRUE(ended());
    }
    lit->forget();
}

class EditorMeters : public EditorIdle {
protected:
    void peaks(float inL, float inR, float outL, float outR) {
        auto& meters = effect->getEngine().meterPeaks;
        meters.clear();
        meters.raise({inL, inR, outL, outR});  // by MeterLane
    }
    float left() { return ed().meters.meterL->getValue(); }
    float right() { return ed().meters.meterR->getValue(); }
};

TEST_F(EditorMeters, LevelsRiseAtOnceFallInOneSecondAndClipLampsHoldFiveSeconds) {
    effect->setParameter(kMeterMode, 0.0f);
    // Full scale is level 1 without a clip; e^-2.5 is half the scale; silence is 0.
    peaks(1.0f, std::exp(-2.5f), 0.9f, 0.9f);
    idleAfter(10);
    EXPECT_FLOAT_EQ(left(), 1.0f);
    EXPECT_FLOAT_EQ(right(), 0.5f);
    EXPECT_EQ(ed().meters.clipLightL->getValue(), 0.0f);

    // No new peaks: a full meter falls by a quarter in 250 ms and reaches 0 after a second.
    idleAfter(250);
    EXPECT_FLOAT_EQ(left(), 0.75f);
    EXPECT_FLOAT_EQ(right(), 0.25f);
    idleAfter(750);
    EXPECT_EQ(left(), 0.0f);
    EXPECT_EQ(right(), 0.0f);

    // Above full scale: the side's lamp lights, the meter stops at 1; the lamp outlasts the peak by
    // more than 5 s and goes out at the first pass after that.
    peaks(0.0f, 1.5f, 0.0f, 0.0f);
    idleAfter(10);
    EXPECT_EQ(right(), 1.0f);
    EXPECT_EQ(ed().meters.clipLightR->getValue(), 1.0f);
    EXPECT_EQ(ed().meters.clipLightL->getValue(), 0.0f);
    idleAfter(5000);
    EXPECT_EQ(ed().meters.clipLightR->getValue(), 1.0f);
    idleAfter(1);
    EXPECT_EQ(ed().meters.clipLightR->getValue(), 0.0f);
}

TEST_F(EditorMeters, TheMeterModeChoosesWhichPeaksAreShown) {
    struct Case {
        float mode;
        float left;
        float right;
        bool inputCleared;
        bool outputCleared;
    } cases[] = {
        {0.0f, 0.5f, 0.25f, true, false},   // INPUT: both input channels
        {0.5f, 0.125f, 1.0f, false, true},  // OUTPUT: both output channels
        {1.0f, 0.5f, 1.0f, true, true},     // COMPARE: the larger input left, the larger output right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        effect->setParameter(kMeterMode, c.mode);
        peaks(std::exp(-2.5f), std::exp(-3.75f), std::exp(-4.375f), 1.0f);
        idleAfter(2000);  // long enough for anything shown before to have fallen to 0
        EXPECT_FLOAT_EQ(left(), c.left);
        EXPECT_FLOAT_EQ(right(), c.right);
        const auto& meters = effect->getEngine().meterPeaks;
        EXPECT_EQ(meters.peek(tapestrine::dsp::kInputLeftMeter) == 0.0f, c.inputCleared);
        EXPECT_EQ(meters.peek(tapestrine::dsp::kOutputRightMeter) == 0.0f, c.outputCleared);
    }
}

TEST_F(EditorIdle, TheMidiLampGoesOutMoreThan100MsAfterTheLastEvent) {
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.midiData[0] = char(0x90);
    note.midiData[1] = 60;
    note.midiData[2] = 100;
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&note);
    AEffect* e = effect->getAeffect();
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);

    // Late in the tick count's range a float no longer holds every millisecond, and the count wraps.
    for (uint32_t eventTick : {100000u, 0x7FFFFFF0u, 0xFFFFFFC0u}) {
        SCOPED_TRACE(eventTick);
        clock.set(eventTick);
        e->dispatcher(e, effProcessEvents, 0, 0, &events, 0.0f);
        ed().midi.midiLight->setValueFromHost(1.0f);  // what the event's refresh shows
        idleAfter(100);
        EXPECT_EQ(ed().midi.midiLight->getValue(), 1.0f);
        idleAfter(1);
        EXPECT_EQ(ed().midi.midiLight->getValue(), 0.0f);
    }
}

// Whatever the effect publishes reaches the window at the next pass, also when the window was never
// told of it (the tells are dropped here, as a tell that came too early finds the older values): the
// idle compares what is published with what the window last took.
TEST_F(EditorIdle, ValuesChangedOutsideTheEditorReachTheirDisplaysWithinOnePass) {
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<void()> expectShown;
    } cases[] = {
        {"tempo", [&] { effect->setParameter(kCurrentTempo, 0.75f); },
         [&] {
             EXPECT_EQ(ed().time.currentTempoKnob->getValue(), 0.75f);
             EXPECT_EQ(tempoDigitsShown(), tapestrine::editor::tempoGlyphs(0.75f));
         }},
        {"LFO rate", [&] { effect->setParameter(kFreqMod, 0.25f); },
         [&] {
             EXPECT_EQ(ed().globals.freqModKnob->getValue(), 0.25f);
             EXPECT_EQ(lfoRateDigitsShown(), tapestrine::editor::lfoRateGlyphs(0.25f));
         }},
        {"zoom",
         [&] {
             effect->setParameter(kTimeTempoSync, 0.0f);  // Time mode keeps the zoom's time ranges
             effect->setParameter(kZoomDelay, 3.0f);
         },
         [&] {
             EXPECT_FLOAT_EQ(ed().graph.zoomDelayButton->getValue(), 3.0f / 18.0f);
             EXPECT_EQ(ed().graph.delayDisplayScale, 4.0f);
         }},
        {"a tap's gain", [&] { effect->setParameter(kGainTap0 + 2, 0.3f); },
         [&] { EXPECT_EQ(ed().taps.gainTapKnobs[2]->getValue(), 0.3f); }},
        {"a delay", [&] { effect->setParameter(kDelayTimeTap0 + 5, 0.07f); },
         [&] {
             EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[5]->getValue(),
                             std::min(1.0f, effect->getParameterInternal(kDelayDisplay0 + 5) *
                                                ed().graph.delayDisplayScale));
         }},
        {"a zoom marked stale while a program is applied",
         [&] {
             tapestrine::editor::GuiThreadScope gui;
             ed().graph.zoomDelayButton->setValueFromHost(0.0f);
             ed().invalidateZoomReadout();
         },
         [&] {
             EXPECT_FLOAT_EQ(ed().graph.zoomDelayButton->getValue(),
                             effect->getParameterInternal(kZoomDelay) / 18.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ed().refreshMailbox().clear();
        idle();
        c.expectShown();
    }
}

// The knobs and digits the idle moves through the editor's refresh: under tempo sync a
// tempo change from the host alone (the controls kept where they were) moves the eight delay knobs
// and graph bars and the tempo digits at the next pass, the knobs to where a full refresh of the
// zoom puts them.
TEST_F(EditorIdle, ASyncedTempoChangeFromTheHostMovesTheDelayKnobsAndTempoDigitsAtTheNextPass) {
    for (const float zoom : {7.0f, 18.0f}) {
        SCOPED_TRACE(zoom);
        effect->setParameter(kTimeTempoSync, 1.0f);
        effect->setParameter(kZoomDelay, zoom);
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
            effect->setParameter(kDelayTimeTap0 + tap, 0.05f + 0.1f * float(tap));
        effect->setParameter(kCurrentTempo, 0.5f);
        idle();
        const float before = effect->getParameterInternal(kDelayDisplay0 + 3);

        {
            // The host's own GUI thread: whatever the effect tells the editor is shown at once, not posted.
            tapestrine::editor::GuiThreadScope gui;
            effect->setParameter(kCurrentTempo, 0.25f);
        }
        ASSERT_NE(effect->getParameterInternal(kDelayDisplay0 + 3), before);  // the synced delays moved
        // What that call showed is put back, so only the idle pass can move them.
        for (CFocusHorizintalKnob* knob : ed().taps.delayTimeKnobs) knob->setValueFromHost(0.0f);
        for (CDelayTimeVolume* bar : ed().graph.delayBars) bar->setDirty(false);
        ed().showTempoDigits(0.5f);
        idle();

        EXPECT_EQ(tempoDigitsShown(), tapestrine::editor::tempoGlyphs(0.25f));
        float shown[VEK417Editor::kTaps];
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
            shown[tap] = ed().taps.delayTimeKnobs[tap]->getValue();
            EXPECT_GT(shown[tap], 0.0f) << "tap " << tap;
            ed().graph.delayBars[tap]->setDirty(false);
        }
        {
            tapestrine::editor::GuiThreadScope gui;
            ed().setParameter(kZoomDelay, 0.0f);  // re-reads the zoom's bar span at the new tempo
        }
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
            EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[tap]->getValue(), shown[tap]) << "tap " << tap;
            // The pass placed the bars where a full refresh puts them: it moves none.
            EXPECT_FALSE(ed().graph.delayBars[tap]->isDirty()) << "tap " << tap;
        }
    }
}

// Step 10 through the editor's refresh: the LFO rate, the tempo and the zoom set by the host (the
// controls put back after the effect's own call) reach their knobs, digits and zoom button.
TEST_F(EditorIdle, HostValuesReachTheirKnobsDigitsAndZoomButtonAtTheNextPass) {
    {
        tapestrine::editor::GuiThreadScope gui;
        effect->setParameter(kFreqMod, 0.75f);
        effect->setParameter(kCurrentTempo, 0.375f);
        effect->setParameter(kZoomDelay, 7.0f);  // one bar, which Tempo mode keeps
    }
    ed().globals.freqModKnob->setValue(0.0f);
    ed().time.currentTempoKnob->setValue(0.0f);
    ed().showLfoRateDigits(0.0f);
    ed().showTempoDigits(0.0f);
    ed().graph.zoomDelayButton->setValueFromHost(0.0f);
    idle();
    EXPECT_EQ(ed().globals.freqModKnob->getValue(), 0.75f);
    EXPECT_EQ(lfoRateDigitsShown(), tapestrine::editor::lfoRateGlyphs(0.75f));
    EXPECT_EQ(ed().time.currentTempoKnob->getValue(), 0.375f);
    EXPECT_EQ(tempoDigitsShown(), tapestrine::editor::tempoGlyphs(0.375f));
    EXPECT_FLOAT_EQ(ed().graph.zoomDelayButton->getValue(), 7.0f / 18.0f);
}

}  // namespace
