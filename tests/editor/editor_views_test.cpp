// The display's two views and its edit rows: what each switch puts into the frame and takes out,
// which row's bars are shown, what the graph's tap bars show for a row and after a host's or MIDI
// change (drawn against a graph built by hand from the effect's values), the row's label, and what a
// reopened window shows.
#include <gtest/gtest.h>

#include <vector>

#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "editor/cdelay_time_volume.h"
#include "editor/edit_rows.h"
#include "editor/gui_thread.h"
#include "effect/midi_cc_map.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

using tapestrine::editor::GuiThreadScope;

std::vector<CView*> children(CFrame* frame) {
    std::vector<CView*> views;
    for (int32_t i = 0; i < frame->getNbViews(); ++i) views.push_back(frame->getView(i));
    return views;
}

struct EditorViewsTest : EditorTest {
    // Distinct delays and values for the eight taps; tap 3 is off and sends to the feedback.
    void setUpTaps() {
        AEffect* e = effect->getAeffect();
        for (int tap = 0; tap < 8; ++tap) {
            const float x = float(tap) / 8.0f;
            e->setParameter(e, kDelayTimeTap0 + tap, 0.04f + 0.11f * float(tap));
            for (const tapestrine::editor::EditRowInfo& row : tapestrine::editor::kEditRows)
                e->setParameter(e, row.firstParameter + tap, 0.95f - x);
        }
        e->setParameter(e, kOnOffTap0 + 3, 0.0f);
        e->setParameter(e, kTapToFB0 + 3, 1.0f);
    }
    void switchView(float view) {
        GuiThreadScope gui;
        editor()->graph.graphViewValue = view;
        editor()->setGraphView(view);
    }
    void selectRow(int8_t row) {
        GuiThreadScope gui;
        editor()->rows.editRow = row;
        editor()->selectEditRow(row, editor()->graph.graphViewValue);
        editor()->refreshGraphBars();
    }
    bool rowShown(int8_t row) {
        for (int tap = 0; tap < 8; ++tap)
            if (!inFrame(editor()->editRowBar(row, tap))) return false;
        return true;
    }
    int rowsShown() {
        int count = 0;
        for (int8_t row = 0; row < 11; ++row)
            for (int tap = 0; tap < 8; ++tap) count += inFrame(editor()->editRowBar(row, tap)) ? 1 : 0;
        return count;
    }
    std::vector<CColor> graphPixels(CFrame* frame) {
        frame->redrawInvalid();
        std::vector<CColor> pixels;
        for (int y = 40; y < 113; ++y)
            for (int x = 225; x < 531; ++x) pixels.push_back(frame->getPicture()->pixel(x, y));
        return pixels;
    }
    // How the graph shows a row: the background's row, where the bars start, the parameter of tap 0.
    struct RowLook {
        int mode;
        bool baseAtBottom;
        int32_t firstParameter;
    };
    // The graph as the eight tap bars show it when built by hand: placed as open places them (at the
    // editor's zoom, which the idle gives them), then given the row's look and values (when the row
    // has one) and every tap's on/off and send.
    std::vector<CColor> expectedGraph(const RowLook* look) {
        CFrame* reference = new CFrame(CRect(0, 0, 870, 583), nullptr, nullptr);
        CBitmap* strip = new CBitmap(159);
        const CRect graph(225, 40, 531, 113);
        CDelayTimeVolume* bars[8];
        for (int tap = 7; tap >= 0; --tap) {
            bars[tap] = new CDelayTimeVolume(graph, nullptr, kEND, tap == 7 ? strip : nullptr, tap == 7 ? 3 : 1,
                                             int8_t(tap + 1));
            bars[tap]->setBipolar(true);
            bars[tap]->setZoom(editor()->graph.zoomIndex);
            bars[tap]->setDelayTime(effect->getParameterInternal(kDelayDisplay0 + tap) *
                                    editor()->graph.delayDisplayScale);
        }
        strip->forget();
        if (look) {
            bars[7]->setGraphMode(look->mode);
            for (int tap = 0; tap < 8; ++tap) {
                bars[tap]->setBipolar(look->baseAtBottom);
                bars[tap]->setVolume(effect->getParameterInternal(look->firstParameter + tap));
            }
        }
        for (int tap = 0; tap < 8; ++tap) {
            bars[tap]->setTapOn(effect->getParameterInternal(kOnOffTap0 + tap));
            bars[tap]->setFeedbackSend(effect->getParameterInternal(kTapToFB0 + tap));
        }
        for (int tap = 7; tap >= 0; --tap) reference->addView(bars[tap]);
        std::vector<CColor> pixels = graphPixels(reference);
        reference->close();
        return pixels;
    }
};

TEST_F(EditorViewsTest, SwitchingToTheGraphAndBackRestoresTheNormalView) {
    editor()->rows.editRow = 4;
    openWindow();
    VEK417Editor& e = *editor();
    const std::vector<CView*> normal = children(frame());
    ASSERT_TRUE(rowShown(4));
    ASSERT_EQ(rowsShown(), 8);

    switchView(1.0f);
    EXPECT_EQ(rowsShown(), 0);
    for (CControl* gone : std::vector<CControl*>{e.readouts.bigText, e.readouts.smallText, e.meters.meterL,
                                                 e.meters.meterR, e.meters.meterModeSwitch, e.midi.midiLearnButton,
                                                 e.midi.midiLight, e.time.timeTempoSyncSwitch, e.readouts.lcdCaption,
                                                 e.rows.tapOnLeds[0], e.rows.tapOnLeds[7], e.meters.meterScaleLamps[3]})
        EXPECT_FALSE(inFrame(gone));
    for (CDelayTimeVolume* bar : e.graph.delayBars) EXPECT_TRUE(inFrame(bar));
    EXPECT_TRUE(inFrame(e.graph.zoomDelayDisplay));
    const std::vector<CView*> graph = children(frame());

    // The same view again leaves the frame as it was.
    switchView(1.0f);
    EXPECT_EQ(children(frame()), graph);

    switchView(0.0f);
    EXPECT_TRUE(rowShown(4));
    EXPECT_EQ(rowsShown(), 8);
    for (CDelayTimeVolume* bar : e.graph.delayBars) EXPECT_FALSE(inFrame(bar));
    EXPECT_FALSE(inFrame(e.graph.zoomDelayDisplay));
    // Everything of the normal view is back (on top, in the order the view adds it).
    std::vector<CView*> back = children(frame());
    EXPECT_EQ(back.size(), normal.size());
    for (CView* view : normal) EXPECT_TRUE(frame()->isChild(view));
    switchView(0.0f);
    EXPECT_EQ(children(frame()).size(), back.size());
}

TEST_F(EditorViewsTest, SelectingARowSwapsItsBarsOnlyInTheNormalView) {
    openWindow();
    selectRow(2);
    EXPECT_TRUE(rowShown(2));
    EXPECT_EQ(rowsShown(), 8);
    EXPECT_EQ(editor()->rows.shownEditRow, 2);
    // The same row again changes nothing.
    const std::vector<CView*> before = children(frame());
    selectRow(2);
    EXPECT_EQ(children(frame()), before);

    // In the graph view nothing changes; the row appears at the next switch to the normal view.
    switchView(1.0f);
    selectRow(9);
    EXPECT_EQ(rowsShown(), 0);
    EXPECT_EQ(editor()->rows.shownEditRow, 2);
    switchView(0.0f);
    EXPECT_TRUE(rowShown(9));
    EXPECT_EQ(rowsShown(), 8);

    // A row outside 0-10 shows no new bars and is only recorded.
    {
        GuiThreadScope gui;
        editor()->selectEditRow(11, 0.0f);
    }
    EXPECT_EQ(editor()->rows.shownEditRow, 11);
    EXPECT_TRUE(rowShown(9));
}

// The tap bars show the selected row's parameter with the row's background and base line, and every
// tap's on/off and feedback send, also for a row number outside 0-10 (which leaves mode, base line and
// heights as they were).
TEST_F(EditorViewsTest, TapBarsShowTheRowsValuesOnTheRowsBackground) {
    setUpTaps();
    const RowLook width{3, false, kWidthTap0}, frequency{1, true, kCutFilter0}, gain{2, false, kGainTap0},
        feedback{1, true, kAmtTap0}, drive{1, true, kSaturationDrv0}, depth{2, false, kDepthFilter0};
    struct Case {
        int8_t row;
        const RowLook* look;
    };
    editor()->graph.graphViewValue = 1.0f;
    for (const Case& c : {Case{1, &width}, Case{3, &frequency}, Case{0, &gain}, Case{10, &feedback}, Case{8, &drive},
                          Case{7, &depth}, Case{11, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "row " << int(c.row));
        editor()->rows.editRow = c.row;
        openWindow();
        EXPECT_EQ(graphPixels(frame()), expectedGraph(c.look));
        closeWindow();
    }
    // Switching rows while the graph is shown redraws it for the new row.
    editor()->rows.editRow = 3;
    openWindow();
    selectRow(1);
    EXPECT_EQ(graphPixels(frame()), expectedGraph(&width));
    EXPECT_EQ(markerAt(530, 112), (Marker{159, 2}));
}

TEST_F(EditorViewsTest, TheLabelNamesTheRowInTheFramesOfTheView) {
    openWindow();
    {
        GuiThreadScope gui;
        editor()->showEditRowLabel(4);
    }
    EXPECT_EQ(markerOf(editor()->rows.editRowLabel), (Marker{161, 4}));
    switchView(1.0f);
    {
        GuiThreadScope gui;
        editor()->showEditRowLabel(4);
    }
    EXPECT_EQ(markerOf(editor()->rows.editRowLabel), (Marker{161, 15}));
}

// A closed window keeps its view and row; the next one shows them with the effect's values of then.
TEST_F(EditorViewsTest, AReopenedWindowKeepsViewAndRowAndTakesFreshValues) {
    editor()->rows.editRow = 7;
    openWindow();
    closeWindow();
    AEffect* e = effect->getAeffect();
    e->setParameter(e, kOnOffTap0 + 2, 0.0f);
    openWindow();
    EXPECT_TRUE(rowShown(7));
    EXPECT_EQ(editor()->taps.tapOnButtons[2]->getValue(), 0.0f);
    EXPECT_EQ(editor()->rows.tapOnLeds[2]->getValue(), 0.0f);

    switchView(1.0f);
    closeWindow();
    openWindow();
    for (CDelayTimeVolume* bar : editor()->graph.delayBars) EXPECT_TRUE(inFrame(bar));
    EXPECT_FALSE(inFrame(editor()->readouts.bigText));
    EXPECT_FALSE(inFrame(editor()->readouts.smallText));
    EXPECT_EQ(editor()->graph.graphDelayButton->getValue(), 1.0f);
    EXPECT_EQ(editor()->rows.shownEditRow, 7);
}

// A host that opens twice without closing gets one window; the first one's controls are released.
TEST_F(EditorViewsTest, OpeningAnOpenWindowReplacesIt) {
    openWindow();
    const std::vector<CControl*> first = editor()->controls();
    for (CControl* control : first) control->remember();
    openWindow();
    int stillHeld = 0;
    for (CControl* control : first) {
        stillHeld += control->getNbReference() != 1;
        control->forget();
    }
    EXPECT_EQ(stillHeld, 0);
    EXPECT_EQ(editor()->controls().size(), 401u);
}

// Display values past the zoom's range stand at the end of the delay bars and of the graph.
TEST_F(EditorViewsTest, DelaysPastTheZoomedRangeStandAtTheEnd) {
    effect->setParameter(kTimeTempoSync, 0.0f);  // Time mode keeps the zoom's time ranges
    setUpTaps();
    effect->setParameter(kZoomDelay, 0.0f);  // the 100 ms range of the zoom
    editor()->graph.graphViewValue = 1.0f;
    openWindow();
    for (int tap = 0; tap < 8; ++tap) EXPECT_EQ(editor()->taps.delayTimeKnobs[tap]->getValue(), 1.0f) << tap;
    const RowLook gain{2, false, kGainTap0};
    EXPECT_EQ(graphPixels(frame()), expectedGraph(&gain));
}

// A host's or a learned MIDI controller's change (from outside the GUI thread, shown by the next
// idle) redraws the graph as an edit in the window does: a tap's on/off and feedback send, the note
// that refits the delays in NOTE mode, and entering MULTITAP, which drops all sends but the lowest
// tap's.
TEST_F(EditorViewsTest, HostAndMidiChangesRedrawTheGraph) {
    setUpTaps();
    AEffect* e = effect->getAeffect();
    e->setParameter(e, kTimeTempoSync, 0.5f);  // NOTE mode; the delays stay until a note refits them
    editor()->rows.editRow = 0;
    editor()->graph.graphViewValue = 1.0f;
    openWindow();
    const RowLook gain{2, false, kGainTap0};
    struct Case {
        int32_t index;
        float value;
        bool midi;
    };
    std::vector<Case> cases;
    const auto flipped = [this](int32_t index) { return effect->getParameterInternal(index) == 0.0f ? 1.0f : 0.0f; };
    for (int tap = 0; tap < 8; ++tap) {
        cases.push_back({kOnOffTap0 + tap, flipped(kOnOffTap0 + tap), tap % 2 == 0});
        cases.push_back({kTapToFB0 + tap, flipped(kTapToFB0 + tap), tap % 2 == 1});
    }
    cases.push_back({kModeFB, 0.5f, false});
    cases.push_back({kCurrentNote, 0.1f, false});
    constexpr int kCc = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << (c.midi ? " by MIDI" : " by the host"));
        const std::vector<CColor> before = graphPixels(frame());
        if (c.midi) {
            effect->getMidiMap()->setEntry(kCc, uint8_t(c.index));
            sendControlChange(kCc, int(c.value * 127.0f));
        } else {
            e->setParameter(e, c.index, c.value);
        }
        idle();
        const std::vector<CColor> after = graphPixels(frame());
        // Compared whole; a printed picture would say nothing.
        EXPECT_TRUE(after != before) << "the graph did not change";
        EXPECT_TRUE(after == expectedGraph(&gain)) << "the graph does not show the effect's values";
    }
}

TEST_F(EditorViewsTest, EditRowIndicatorAndZoomFollowTheirValues) {
    struct Case {
        int8_t row;
        float indicator;
    };
    for (const Case& c : {Case{10, 1.0f}, Case{5, 0.5f}, Case{0, 0.0f}}) {
        editor()->rows.editRow = c.row;
        openWindow();
        EXPECT_FLOAT_EQ(editor()->rows.editRowIndicator->getValue(), c.indicator) << int(c.row);
        closeWindow();
    }
    effect->setParameter(kTimeTempoSync, 0.0f);  // Time mode keeps the zoom's time ranges
    for (float raw : {18.0f, 0.0f}) {
        effect->setParameter(kZoomDelay, raw);
        openWindow();
        EXPECT_FLOAT_EQ(editor()->graph.zoomDelayButton->getValue(), raw / 18.0f);
        EXPECT_FLOAT_EQ(editor()->graph.zoomDelayDisplay->getValue(), raw / 18.0f);
        closeWindow();
    }
}

// The window opens with the meter mode shown on its switch and its lamps: the channel marks of both
// meters and the source labels IN/OUT, as the mode has them.
TEST_F(EditorViewsTest, OpenShowsTheMeterModeOnItsSwitchAndLamps) {
    struct Case {
        float mode;
        float lamps[4];
    };
    const Case cases[] = {
        {0.0f, {1.0f, 1.0f, 0.0f, 0.0f}},
        {0.5f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {1.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        effect->setParameter(kMeterMode, c.mode);
        openWindow();
        EXPECT_FLOAT_EQ(editor()->meters.meterModeSwitch->getValue(), c.mode);
        for (int lamp = 0; lamp < 4; ++lamp)
            EXPECT_FLOAT_EQ(editor()->meters.meterScaleLamps[lamp]->getValue(), c.lamps[lamp]);
        closeWindow();
    }
}

}  // namespace
}  // namespace editortest
